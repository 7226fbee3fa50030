// The day of the virtual printer: readings, the Z reduction, daylight-saving
// time, and the files of its memories.
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"

#include "platform/PrivateFile.h"
#include "platform/fiscalprinter/VirtualPrinterCotepe.h"
#include "platform/fiscalprinter/VirtualPrinterPrintout.h"
#include "platform/fiscalprinter/VirtualPrinterText.h"

#include <QFile>
#include <QSaveFile>

namespace mirovex {

using namespace virtualprinter;

namespace {

// In seconds, like the result of `secsTo` it is compared with in the Z reduction; the limit itself
// is still accepted.
constexpr qint64 maximoAjusteRelogio = 5 * 60;
// Seconds, the unit of `ajusteRelogio`. The same amount is added on entering daylight-saving time
// and taken off on leaving it.
constexpr qint64 umaHora = 60 * 60;

// The printer's files are ASCII text with CR LF line ends.
void gravaArquivo(const QString& caminho, const QStringList& linhas) {
    // QSaveFile writes to a temporary file and puts it in place only at `commit`, so any throw
    // before that leaves an earlier file of the same name as it was.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw FiscalPrinterError(
            QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
    // Done before the first byte is written: when it fails, nothing of the content has reached the
    // disk.
    if (!makePrivate(arquivo))
        throw FiscalPrinterError(
            QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(caminho, privateFileError()));
    // The result of each write is not looked at here because QSaveFile remembers a write error and
    // then makes `commit` fail.
    for (const QString& linha : linhas)
        arquivo.write(texto::ascii(linha).toLatin1() + "\r\n");
    // The point where the new content replaces the old, and where a failed write from the loop
    // above is reported.
    if (!arquivo.commit())
        throw FiscalPrinterError(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
}

// Both dates count as part of the period, so the same day twice is a valid period of one day. A
// null date is refused, never taken as an open end.
void validaPeriodo(const QDate& inicial, const QDate& final) {
    if (!inicial.isValid() || !final.isValid() || inicial > final)
        throw FiscalPrinterError(QStringLiteral("Período inválido"));
}

// Numbers start at 1 and equal ends are accepted. There is no upper check: a range beyond the last
// number is valid and simply selects nothing.
void validaIntervalo(int inicial, int final, const QString& nome) {
    if (inicial < 1 || inicial > final)
        throw FiscalPrinterError(QStringLiteral("Intervalo de %1 inválido").arg(nome));
}

QString intervaloDatas(const QDate& inicial, const QDate& final) {
    return QStringLiteral("%1 A %2").arg(texto::data(inicial), texto::data(final));
}

QString intervaloNumeros(int inicial, int final) {
    return QStringLiteral("%1 A %2").arg(texto::numero(inicial, 6), texto::numero(final, 6));
}

// Selects by the day the reduction closes, not by when it was issued: a Z for the 10th issued on
// the 11th belongs to a period ending on the 10th. The order of the fiscal memory is kept, and a
// valid period without reductions gives an empty list.
QList<RegistroReducaoZ> reducoesDoPeriodo(const QList<RegistroReducaoZ>& memoriaFiscal, const QDate& inicial,
                                          const QDate& final) {
    validaPeriodo(inicial, final);
    QList<RegistroReducaoZ> selecionadas;
    for (const RegistroReducaoZ& z : memoriaFiscal)
        if (z.dataMovimento >= inicial && z.dataMovimento <= final)
            selecionadas.append(z);
    return selecionadas;
}

// Selects by CRZ with both ends included: 3 to 5 gives reductions 3, 4 and 5.
QList<RegistroReducaoZ> reducoesDoIntervalo(const QList<RegistroReducaoZ>& memoriaFiscal, int inicial,
                                            int final) {
    validaIntervalo(inicial, final, QStringLiteral("reduções"));
    QList<RegistroReducaoZ> selecionadas;
    for (const RegistroReducaoZ& z : memoriaFiscal)
        if (z.contadores.crz >= inicial && z.contadores.crz <= final)
            selecionadas.append(z);
    return selecionadas;
}

// `tipos` is a bit mask, and a document passes when its type shares a bit with it. The day is that
// of the document's start, so one opened at 23:59 and finished after midnight belongs to the first
// day.
QList<Documento> documentosDoPeriodo(const QList<Documento>& todos, int tipos, const QDate& inicial,
                                     const QDate& final) {
    validaPeriodo(inicial, final);
    QList<Documento> selecionados;
    for (const Documento& documento : todos)
        if ((documento.tipo & tipos) && documento.inicio.date() >= inicial &&
            documento.inicio.date() <= final)
            selecionados.append(documento);
    return selecionados;
}

// The same type mask as for periods, with the COO in place of the date and both ends included.
QList<Documento> documentosDoIntervalo(const QList<Documento>& todos, int tipos, int cooInicial,
                                       int cooFinal) {
    validaIntervalo(cooInicial, cooFinal, QStringLiteral("COO"));
    QList<Documento> selecionados;
    for (const Documento& documento : todos)
        if ((documento.tipo & tipos) && documento.coo >= cooInicial && documento.coo <= cooFinal)
            selecionados.append(documento);
    return selecionados;
}

// A cancellation document points to the one it cancels through `cooReferencia`. Callers pass the
// whole detail memory, not their selection, because the cancellation can lie outside the range
// that holds the cancelled document.
QSet<int> coosCancelados(const QList<Documento>& todos) {
    QSet<int> coos;
    for (const Documento& documento : todos)
        if (documento.tipo == docCancelamento)
            coos.insert(documento.cooReferencia);
    return coos;
}

} // namespace

// ---- the day's data ----

RegistroReducaoZ VirtualFiscalPrinter::retratoDoDia() const {
    // Copies the day as it stands at the moment of the call, so clearing `estado_.dia` later does
    // not touch the record. The readings call it after `abreDocumento`, and so show the counters
    // as the opening left them.
    RegistroReducaoZ dia;
    dia.contadores = estado_.contadores;
    dia.dataMovimento = estado_.dataMovimento;
    // The Z reduction overwrites this with the single clock reading it works from.
    dia.emissao = agora();
    dia.grandeTotal = estado_.grandeTotal;
    dia.totais = estado_.dia;
    dia.aliquotas = estado_.aliquotas;
    dia.formas = estado_.formas;
    return dia;
}

DadosReducaoZClass VirtualFiscalPrinter::DadosReducaoZ() {
    // Called for its check, which raises when the printer is not reachable; `retratoDoDia` reads
    // `estado_` without checking.
    memoria();
    const RegistroReducaoZ dia = retratoDoDia();
    const TotaisDia& t = dia.totais;
    const Contadores& c = dia.contadores;
    DadosReducaoZClass dados;
    dados.COO = c.coo;
    dados.CRO = c.cro;
    dados.CRZ = c.crz;
    dados.CCF = c.ccf;
    dados.GNF = c.gnf;
    dados.VendaBruta = reais(t.vendaBruta);
    dados.VendaLiquida = reais(t.vendaLiquida());
    dados.GrandeTotal = reais(dia.grandeTotal);
    dados.DataHoraEmissao = dia.emissao;
    dados.DataMovimento = dia.dataMovimento;
    // Tax substitution, exempt and not taxed. A code with no entry in the day's totals still gets
    // its line, with the default amount.
    for (const char* codigo : {"FF", "II", "NN"})
        dados.TotalizadoresNaoTributados.append({codigo, reais(t.parciais.value(codigo))});
    dados.CancelamentoICMS = reais(t.cancelamentoICMS);
    dados.DescontoICMS = reais(t.descontoICMS);
    dados.AcrescimoICMS = reais(t.acrescimoICMS);
    dados.CancelamentoISSQN = reais(t.cancelamentoISS);
    dados.DescontoISSQN = reais(t.descontoISS);
    dados.AcrescimoISSQN = reais(t.acrescimoISS);
    dados.Aliquotas = Aliquotas();
    dados.FormasPagamento = FormasPagamento();
    return dados;
}

// Lays the last record of the fiscal memory out as sections of `key = value` lines. The amounts,
// rates, payment forms and counters come from that record, so sales made since do not alter them;
// the serial, printer and store numbers come from the present identity.
QString VirtualFiscalPrinter::DadosUltimaReducaoZ() {
    const EstadoImpressora& estado = memoria();
    // Before the first reduction an empty record stands in, so the fixed keys are present even
    // then.
    const RegistroReducaoZ z =
        estado.memoriaFiscal.isEmpty() ? RegistroReducaoZ() : estado.memoriaFiscal.last();
    const TotaisDia& t = z.totais;
    const Contadores& c = z.contadores;
    const Identidade& id = estado.identidade;
    QStringList linhas;
    const auto linha = [&](const QString& chave, const QString& valor) {
        linhas.append(chave + " = " + valor);
    };
    linhas.append(QStringLiteral("[ECF]"));
    linha(QStringLiteral("NumSerie"), id.numSerie);
    linha(QStringLiteral("NumECF"), texto::numero(id.numECF, 3));
    linha(QStringLiteral("NumLoja"), texto::numero(id.numLoja, 4));
    // An invalid date leaves the key with nothing after the equals sign.
    linha(QStringLiteral("DataMovimento"),
          z.dataMovimento.isValid() ? texto::data(z.dataMovimento) : QString());
    linha(QStringLiteral("DataHoraEmissao"), z.emissao.isValid() ? texto::dataHora(z.emissao) : QString());
    linhas.append(QStringLiteral("[Aliquotas]"));
    // The key joins index, type and rate in hundredths of a percent: index 01, type T and 1800
    // give 01T1800. The rates are those kept in the record, not the ones programmed now.
    for (const AliquotaProgramada& aliquota : z.aliquotas)
        linha(aliquota.indice + aliquota.tipo + texto::numero(aliquota.centesimos, 4),
              texto::valor(t.parciais.value(aliquota.indice)));
    linhas.append(QStringLiteral("[OutrasICMS]"));
    linha(QStringLiteral("TotalSubstituicaoTributaria"), texto::valor(t.parciais.value("FF")));
    linha(QStringLiteral("TotalIsencao"), texto::valor(t.parciais.value("II")));
    linha(QStringLiteral("TotalNaoTributado"), texto::valor(t.parciais.value("NN")));
    linhas.append(QStringLiteral("[NaoFiscais]"));
    // Goes through the entries of the day's totals, so a non-fiscal entry that has none is left
    // out, unlike the payment forms below.
    for (auto it = t.naoFiscais.begin(); it != t.naoFiscais.end(); ++it)
        linha(it.key(), texto::valor(it.value()));
    linhas.append(QStringLiteral("[MeiosPagamento]"));
    // Goes through the programmed forms, so a form nobody paid with is listed too. The amount is
    // looked up by index; the description serves only as the key.
    for (const FormaProgramada& forma : z.formas)
        linha(forma.descricao, texto::valor(t.pagamentos.value(forma.indice)));
    linha(QStringLiteral("Troco"), texto::valor(t.troco));
    // Totals and counters come last: a reader taking the last line that names a
    // key is not misled by a programmed description that happens to contain it.
    linhas.append(QStringLiteral("[Totalizadores]"));
    linha(QStringLiteral("GrandeTotal"), texto::valor(z.grandeTotal));
    // This and the next two lines add the ICMS and ISS sides: 10.00 and 5.00 cancelled give 15.00.
    // `DadosReducaoZ` hands them over apart.
    linha(QStringLiteral("TotalCancelamentos"), texto::valor(t.cancelamentoICMS + t.cancelamentoISS));
    linha(QStringLiteral("TotalDescontos"), texto::valor(t.descontoICMS + t.descontoISS));
    linha(QStringLiteral("TotalAcrescimos"), texto::valor(t.acrescimoICMS + t.acrescimoISS));
    linha(QStringLiteral("VendaLiquida"), texto::valor(t.vendaLiquida()));
    linha(QStringLiteral("VendaBruta"), texto::valor(t.vendaBruta));
    linhas.append(QStringLiteral("[Contadores]"));
    linha(QStringLiteral("COO"), QString::number(c.coo));
    linha(QStringLiteral("GNF"), QString::number(c.gnf));
    linha(QStringLiteral("CCF"), QString::number(c.ccf));
    linha(QStringLiteral("GRG"), QString::number(c.grg));
    linha(QStringLiteral("CDC"), QString::number(c.cdc));
    linha(QStringLiteral("CRZ"), QString::number(c.crz));
    linha(QStringLiteral("CRO"), QString::number(c.cro));
    return linhas.join(u'\n');
}

// ---- readings and the day closing ----

void VirtualFiscalPrinter::emiteLeituraX() {
    // True also lets the reading through when the printer is asking for it, a state in which other
    // documents are refused.
    exigeLivre(true);
    abreDocumento(docLeituraX);
    imprime(Impressos(estado_).leituraDia(retratoDoDia()));
    encerraDocumento();
}

void VirtualFiscalPrinter::LeituraX() {
    comando(Impressao::Imprime, [&] { emiteLeituraX(); });
}

// Runs inside `comando`, which restores the memory if anything here throws. The refusals come
// first, then the document is printed and its record stored, and only then are the day's totals
// cleared and the clock moved.
void VirtualFiscalPrinter::emiteReducaoZ(const QDateTime& novaDataHora) {
    // Less strict than the `exigeLivre` of the X reading: only an open document refuses here, and
    // the blocked state is tested separately below.
    exigeNenhumDocumentoAberto();
    if (estadoAtual() == estBloqueada)
        throw FiscalPrinterError(QStringLiteral("Redução Z já emitida: ECF bloqueado até 00:00"));
    // Read once and used for the limit, the emission time, the day and the new offset, so that
    // they agree even if midnight passes meanwhile.
    const QDateTime momento = agora();
    // The limit holds in both directions. With the printer at 18:00:00, 18:05:00 is accepted and
    // 18:05:01 refused. An invalid date, the default, means no adjustment.
    if (novaDataHora.isValid() && qAbs(momento.secsTo(novaDataHora)) > maximoAjusteRelogio)
        throw FiscalPrinterError(
            QStringLiteral("Acerto de relógio na Redução Z limitado a 5 minutos: o ECF marca %1")
                .arg(texto::dataHora(momento)));
    abreDocumento(docReducaoZ);
    RegistroReducaoZ registro = retratoDoDia();
    registro.emissao = momento;
    // With no movement date the reduction takes today's, so the comparison further down finds the
    // current day and blocks the printer.
    if (!registro.dataMovimento.isValid())
        registro.dataMovimento = momento.date();
    imprime(Impressos(estado_).leituraDia(registro));
    // Stored with the day's totals still in it, since `registro` is a separate copy from the
    // `estado_.dia` cleared below.
    estado_.memoriaFiscal.append(registro);
    encerraDocumento();
    // Closing the printer's current day blocks it until midnight; closing an
    // earlier day leaves it free for today.
    estado_.bloqueadaAte = registro.dataMovimento == momento.date() ? momento.date() : QDate();
    estado_.dia = TotaisDia();
    // An invalid date is the mark of a day without movement; `MudaHorarioVerao` relies on it to
    // allow the clock to go back.
    estado_.dataMovimento = QDate();
    estado_.ultimoCupom.reset();
    if (novaDataHora.isValid()) {
        // Shifts the existing offset by the difference instead of replacing it: from 18:00:00 to
        // 17:58:00 adds -120 seconds.
        estado_.ajusteRelogio += momento.secsTo(novaDataHora);
        // When the clock goes back, the last document would lie in the printer's future and
        // `acertaRelogio` would refuse the present time. It is brought down to the new time; a
        // forward adjustment leaves it alone.
        estado_.ultimoDocumento = qMin(estado_.ultimoDocumento, novaDataHora);
    }
}

void VirtualFiscalPrinter::ReducaoZ(const QDateTime& novaDataHora) {
    comando(Impressao::Imprime, [&] { emiteReducaoZ(novaDataHora); });
}

void VirtualFiscalPrinter::acertaRelogio(const QDateTime& momento) {
    comando(Impressao::NaoImprime, [&] {
        exigeNenhumDocumentoAberto();
        // The time of the last document itself is accepted. Without a last document there is no
        // lower limit.
        if (estado_.ultimoDocumento.isValid() && momento < estado_.ultimoDocumento)
            throw FiscalPrinterError(
                QStringLiteral("Data e hora anteriores ao último documento da impressora (%1)")
                    .arg(estado_.ultimoDocumento.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
        // Replaces the offset, counted from the computer's clock and not the printer's: computer
        // at 10:00 and `momento` at 14:00 on the same day give 14400 seconds, whatever the offset
        // was.
        estado_.ajusteRelogio = relogio_.now().secsTo(momento);
    });
}

// A switch: each successful call reverses the present state.
void VirtualFiscalPrinter::MudaHorarioVerao() {
    comando(Impressao::NaoImprime, [&] {
        exigeNenhumDocumentoAberto();
        // Going forward is allowed with movement in the day, because later documents still get
        // later times.
        if (!estado_.horarioVerao) {
            estado_.horarioVerao = true;
            estado_.ajusteRelogio += umaHora;
            return;
        }
        // Turning the clock back an hour in the middle of a day would date documents before earlier ones.
        if (estado_.dataMovimento.isValid())
            throw FiscalPrinterError(QStringLiteral(
                "Saída do horário de verão só é permitida sem movimento no dia (após a Redução Z)"));
        estado_.horarioVerao = false;
        // Takes off just the hour that was added, so other adjustments survive: -120 becomes 3480
        // on entry and -120 again on leaving.
        estado_.ajusteRelogio -= umaHora;
    });
}

// ---- fiscal memory readings ----

void VirtualFiscalPrinter::emiteLeituraMemoriaFiscal(const QList<RegistroReducaoZ>& reducoes,
                                                     const QString& intervalo, bool simplificada) {
    // The selection was already made by the caller, so a bad period or range is reported before
    // this check. An empty selection still prints a document.
    exigeNenhumDocumentoAberto();
    abreDocumento(docLeituraMemoriaFiscal);
    imprime(Impressos(estado_).memoriaFiscal(reducoes, intervalo, simplificada));
    encerraDocumento();
}

void VirtualFiscalPrinter::gravaLeituraMemoriaFiscal(const QList<RegistroReducaoZ>& reducoes,
                                                     const QString& intervalo, const QString& arquivo,
                                                     bool simplificada) {
    // The same text as printed, without a document of its own.
    Documento leitura;
    // A local document that only feeds the header: it is neither opened nor closed in the memory,
    // so the reading leaves no trace in the counters or the detail memory.
    leitura.tipo = docLeituraMemoriaFiscal;
    // The counter is read without being advanced.
    leitura.coo = estado_.contadores.coo;
    leitura.inicio = agora();
    const Impressos impressos(estado_);
    gravaArquivo(arquivo, impressos.cabecalho(leitura) +
                              impressos.memoriaFiscal(reducoes, intervalo, simplificada) +
                              impressos.encerramento(leitura.inicio));
}

void VirtualFiscalPrinter::LeituraMemoriaFiscal(const QDate& dataInicial, const QDate& dataFinal,
                                                bool simplificada) {
    // The period is checked inside the command, so an invalid one is refused as any other command
    // is, with the memory restored.
    comando(Impressao::Imprime, [&] {
        emiteLeituraMemoriaFiscal(reducoesDoPeriodo(estado_.memoriaFiscal, dataInicial, dataFinal),
                                  intervaloDatas(dataInicial, dataFinal), simplificada);
    });
}

void VirtualFiscalPrinter::LeituraMemoriaFiscal(int reducaoInicial, int reducaoFinal, bool simplificada) {
    comando(Impressao::Imprime, [&] {
        emiteLeituraMemoriaFiscal(reducoesDoIntervalo(estado_.memoriaFiscal, reducaoInicial, reducaoFinal),
                                  intervaloNumeros(reducaoInicial, reducaoFinal), simplificada);
    });
}

void VirtualFiscalPrinter::LeituraMemoriaFiscalSerial(const QDate& dataInicial, const QDate& dataFinal,
                                                      const QString& arquivo, bool simplificada) {
    comando(Impressao::NaoImprime, [&] {
        gravaLeituraMemoriaFiscal(reducoesDoPeriodo(estado_.memoriaFiscal, dataInicial, dataFinal),
                                  intervaloDatas(dataInicial, dataFinal), arquivo, simplificada);
    });
}

void VirtualFiscalPrinter::LeituraMemoriaFiscalSerial(int reducaoInicial, int reducaoFinal,
                                                      const QString& arquivo, bool simplificada) {
    comando(Impressao::NaoImprime, [&] {
        gravaLeituraMemoriaFiscal(reducoesDoIntervalo(estado_.memoriaFiscal, reducaoInicial, reducaoFinal),
                                  intervaloNumeros(reducaoInicial, reducaoFinal), arquivo, simplificada);
    });
}

// ---- detail memory files ----

void VirtualFiscalPrinter::gravaEspelho(const QList<Documento>& documentos, const QString& intervalo,
                                        const QString& arquivo) {
    // Returns normally, so the command succeeds and the caller learns that nothing matched from
    // the absence of the file.
    if (documentos.isEmpty()) {
        // Nothing selected: no file, not even one left by an earlier request.
        QFile::remove(arquivo);
        return;
    }
    const Identidade& id = estado_.identidade;
    QStringList linhas{texto::centro(QStringLiteral("ESPELHO DA MEMÓRIA DE FITA DETALHE")),
                       texto::ladoALado(QStringLiteral("FAB:") + id.numSerie, id.marca),
                       texto::ladoALado(QStringLiteral("INTERVALO:"), intervalo)};
    // The lines are those stored with each document, not laid out again, so a later change of
    // header or rates does not alter old documents.
    for (const Documento& documento : documentos)
        linhas += documento.linhas;
    gravaArquivo(arquivo, linhas);
}

void VirtualFiscalPrinter::EspelhoMFD_DLL(const QDate& dataInicial, const QDate& dataFinal,
                                          const QString& arquivo, int documentos) {
    comando(Impressao::NaoImprime, [&] {
        // An invalid period throws before `gravaEspelho` is entered, so a file already at that
        // path is not removed.
        gravaEspelho(documentosDoPeriodo(arquivos_.documentos(), documentos, dataInicial, dataFinal),
                     intervaloDatas(dataInicial, dataFinal), arquivo);
    });
}

void VirtualFiscalPrinter::EspelhoMFD_DLL(int cooInicial, int cooFinal, const QString& arquivo,
                                          int documentos) {
    comando(Impressao::NaoImprime, [&] {
        gravaEspelho(documentosDoIntervalo(arquivos_.documentos(), documentos, cooInicial, cooFinal),
                     QStringLiteral("COO ") + intervaloNumeros(cooInicial, cooFinal), arquivo);
    });
}

// With `tamMFD` the file gets reductions and documents, otherwise reductions only. It is written
// even when the selection is empty, unlike the mirror.
void VirtualFiscalPrinter::ArquivoMFD_DLL(const QDate& dataInicial, const QDate& dataFinal,
                                          const QString& arquivo, int documentos, TipoArquivoMFD tipo) {
    comando(Impressao::NaoImprime, [&] {
        ArquivoCotepe::Selecao selecao;
        selecao.comando = tipo == tamMemoriaFiscal ? QStringLiteral("LMF") : QStringLiteral("TDM");
        selecao.dataInicial = dataInicial;
        selecao.dataFinal = dataFinal;
        // Runs for either kind of file, and so checks the period for both.
        selecao.reducoes = reducoesDoPeriodo(estado_.memoriaFiscal, dataInicial, dataFinal);
        if (tipo == tamMFD) {
            const QList<Documento> todos = arquivos_.documentos();
            selecao.documentos = documentosDoPeriodo(todos, documentos, dataInicial, dataFinal);
            // Looks through all documents: a coupon of the 31st cancelled on the 1st is still
            // marked when only the 31st is requested.
            selecao.coosCancelados = coosCancelados(todos);
        }
        gravaArquivo(arquivo, ArquivoCotepe(estado_, agora()).linhas(selecao));
    });
}

void VirtualFiscalPrinter::ArquivoMFD_DLL(int cooInicial, int cooFinal, const QString& arquivo,
                                          int documentos, TipoArquivoMFD tipo) {
    comando(Impressao::NaoImprime, [&] {
        const QList<Documento> todos = arquivos_.documentos();
        // Takes all types, so the dates below depend on the COO range alone and not on the
        // `documentos` filter. It is needed for the fiscal memory file too, for those dates and
        // for the check of the range.
        const QList<Documento> noIntervalo = documentosDoIntervalo(todos, docTodos, cooInicial, cooFinal);
        ArquivoCotepe::Selecao selecao;
        selecao.comando = tipo == tamMemoriaFiscal ? QStringLiteral("LMF") : QStringLiteral("MFD");
        // With no document in the range there is no first or last to read, and the dates stay
        // unset. Otherwise they come from the ends of the list, which relies on the detail memory
        // being in order of issue.
        if (!noIntervalo.isEmpty()) {
            selecao.dataInicial = noIntervalo.first().inicio.date();
            selecao.dataFinal = noIntervalo.last().inicio.date();
        }
        // Here reductions are chosen by the COO in their record, not by CRZ: a range of 100 to 150
        // takes one with COO 150 and leaves out 151.
        for (const RegistroReducaoZ& z : estado_.memoriaFiscal)
            if (z.contadores.coo >= cooInicial && z.contadores.coo <= cooFinal)
                selecao.reducoes.append(z);
        if (tipo == tamMFD) {
            // The list is already within the range, so this second pass only applies the type
            // filter.
            selecao.documentos = documentosDoIntervalo(noIntervalo, documentos, cooInicial, cooFinal);
            selecao.coosCancelados = coosCancelados(todos);
        }
        gravaArquivo(arquivo, ArquivoCotepe(estado_, agora()).linhas(selecao));
    });
}

} // namespace mirovex
