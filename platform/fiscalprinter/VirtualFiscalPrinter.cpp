/*
 * Simulates a fiscal printer whose whole memory is the value estado_, loaded or created at
 * activation and written through arquivos_. Commands that change it run as an action inside
 * comando(), which either stores the new state with the lines and closed documents gathered on the
 * way, or puts the old state back. Readings of stored values go through memoria(), which only
 * demands a connection. What is allowed at a moment comes from estadoAtual(), worked out from the
 * open document and the dates. A document is opened by abreDocumento(), collects its text through
 * imprime() and leaves through encerraDocumento().
 */
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"

#include "platform/Money.h"
#include "platform/fiscalprinter/VirtualPrinterPrintout.h"
#include "platform/fiscalprinter/VirtualPrinterText.h"

namespace mirovex {

using namespace virtualprinter;

namespace {

constexpr int maximoDescricaoTabela = 16;
constexpr int maximoRegistrosTabela = 20;

// A new entry at the end of a payment form or management report table, whose
// descriptions are unique regardless of case.
template <typename Registro>
Registro& novoNaTabela(QList<Registro>& tabela, const QString& descricao, const QString& nomeTabela) {
    // Trimmed before the checks, so outer spaces neither count towards the length nor make a
    // duplicate look new.
    const QString texto = descricao.trimmed();
    if (texto.isEmpty())
        throw FiscalPrinterError(QStringLiteral("Descrição de %1 não informada").arg(nomeTabela));
    if (texto.size() > maximoDescricaoTabela)
        throw FiscalPrinterError(QStringLiteral("Descrição de %1 excede %2 caracteres")
                                     .arg(nomeTabela)
                                     .arg(maximoDescricaoTabela));
    for (const Registro& registro : tabela)
        if (registro.descricao.compare(texto, Qt::CaseInsensitive) == 0)
            throw FiscalPrinterError(
                QStringLiteral("Já existe %1 com a descrição %2").arg(nomeTabela, texto));
    if (tabela.size() >= maximoRegistrosTabela)
        throw FiscalPrinterError(QStringLiteral("Não há posição livre para nova %1").arg(nomeTabela));
    Registro novo;
    // The register follows the table's size: with three entries present the new one is "04".
    novo.indice = texto::numero(tabela.size() + 1, 2);
    novo.descricao = texto;
    tabela.append(novo);
    // A reference into the table itself, so the caller can still fill in the entry; it is good
    // only until the table changes again.
    return tabela.last();
}

} // namespace

VirtualFiscalPrinter::VirtualFiscalPrinter(const Clock& relogio, const QString& caminhoMemoria,
                                           const QString& caminhoBobina)
    : relogio_(relogio), arquivos_(caminhoMemoria, caminhoBobina) {}

VirtualFiscalPrinter::~VirtualFiscalPrinter() = default;

// ---- connection and faults ----

void VirtualFiscalPrinter::Configura(const FiscalPrinterSettings& configuracao) {
    if (ativo_)
        throw FiscalPrinterError(
            QStringLiteral("Não é possível alterar a configuração com a impressora ativa"));
    configuracao_ = configuracao;
}

// Reserves the files first, then loads the stored memory or creates and stores a new one. ativo_
// turns true only when all of that worked; calling it on an active printer changes nothing.
void VirtualFiscalPrinter::Ativar() {
    if (ativo_)
        return;
    if (desligada_)
        throw FiscalPrinterError(
            QStringLiteral("Impressora fiscal não encontrada na porta %1").arg(configuracao_.Porta));
    arquivos_.reserva();
    try {
        if (arquivos_.existeMemoria()) {
            estado_ = arquivos_.carrega();
        } else {
            // The initial identity and serial number matter only here, when there is no memory
            // file yet; with one, the stored identity stands.
            Identidade identidade = identidadeInicial_.value_or(Identidade::padrao(configuracao_.Modelo));
            if (!numSerieInicial_.isEmpty())
                identidade.numSerie = numSerieInicial_;
            estado_ = EstadoImpressora::novo(identidade);
            // There is no earlier state to compare with, so the new one is passed as both, with no
            // documents and no lines.
            arquivos_.registra(estado_, estado_, {}, {});
        }
    } catch (...) {
        // Without this a failed activation would keep the reservation although the printer stays
        // inactive.
        arquivos_.libera();
        throw;
    }
    ativo_ = true;
}

// estado_ keeps its last value, but memoria() refuses to show it until the next Ativar() has
// replaced it from the files.
void VirtualFiscalPrinter::Desativar() {
    ativo_ = false;
    arquivos_.libera();
}

bool VirtualFiscalPrinter::EmLinha(int /*timeoutSeconds*/) {
    return ativo_ && !desligada_;
}

void VirtualFiscalPrinter::simulaDesligada(bool desligada) {
    desligada_ = desligada;
}

// Counts printing commands only. With 3, two of them still work and the third finds no paper. Zero
// or less stops the countdown but does not end a shortage that has already begun: that takes
// repoePapel().
void VirtualFiscalPrinter::simulaFimDePapel(int aposComandos) {
    comandosAteFimDePapel_ = qMax(0, aposComandos);
}

void VirtualFiscalPrinter::repoePapel() {
    semPapel_ = false;
    comandosAteFimDePapel_ = 0;
}

// Serves once, as comando() clears the message when it throws it. An empty message refuses
// nothing.
void VirtualFiscalPrinter::recusaProximoComando(const QString& mensagem) {
    recusa_ = mensagem;
}

void VirtualFiscalPrinter::exigeConexao() const {
    if (!ativo_)
        throw FiscalPrinterError(QStringLiteral("Impressora fiscal não está ativa"));
    if (desligada_)
        throw FiscalPrinterError(
            QStringLiteral("Impressora fiscal não responde: desligada ou sem comunicação"));
}

// Readings skip comando(), so they still work without paper and do not use up a prepared refusal.
const EstadoImpressora& VirtualFiscalPrinter::memoria() {
    exigeConexao();
    return estado_;
}

// Runs one command as a transaction on estado_. The checks go in the order connection, prepared
// refusal, paper, so a refused command does not advance the paper countdown. An action must not
// call another public command: the inner comando() would clear the lines gathered so far and store
// a half-done state.
void VirtualFiscalPrinter::comando(Impressao impressao, const std::function<void()>& acao) {
    exigeConexao();
    if (!recusa_.isEmpty()) {
        const QString mensagem = recusa_;
        recusa_.clear();
        throw FiscalPrinterError(mensagem);
    }
    if (impressao == Impressao::Imprime) {
        if (comandosAteFimDePapel_ > 0 && --comandosAteFimDePapel_ == 0)
            semPapel_ = true;
        if (semPapel_)
            throw FiscalPrinterError(QStringLiteral("ECF SEM PAPEL: coloque uma nova bobina"));
    }
    // A full copy: it is what a failure returns to, and it tells registra() what the memory was
    // before the command.
    const EstadoImpressora anterior = estado_;
    impressas_.clear();
    encerrados_.clear();
    try {
        acao();
        // memory, detail memory, fiscal memory and paper roll together: the command
        // happened only once all of them are on the disk
        arquivos_.registra(anterior, estado_, encerrados_, impressas_);
    } catch (...) {
        // Reached when the action throws and also when the files cannot be written. Counters,
        // totals and the open document go back together, which is why an action may throw after it
        // has already changed part of estado_.
        estado_ = anterior;
        impressas_.clear();
        encerrados_.clear();
        throw;
    }
    impressas_.clear();
    encerrados_.clear();
}

// ---- identity ----

void VirtualFiscalPrinter::defineIdentidadeInicial(const Identidade& identidade) {
    identidadeInicial_ = identidade;
}

Identidade VirtualFiscalPrinter::identidade() {
    return memoria().identidade;
}

// Replaces the identity and counts the intervention in the CRO. programaUsuarioInicial() also
// replaces it but leaves the CRO alone, and works only while the COO is still 0.
void VirtualFiscalPrinter::intervencaoTecnica(const Identidade& identidade) {
    comando(Impressao::NaoImprime, [&] {
        exigeNenhumDocumentoAberto();
        if (estado_.dataMovimento.isValid())
            throw FiscalPrinterError(
                QStringLiteral("Intervenção técnica só é permitida sem movimento no dia"));
        estado_.identidade = identidade;
        ++estado_.contadores.cro;
    });
}

void VirtualFiscalPrinter::programaUsuarioInicial(const Identidade& identidade) {
    comando(Impressao::NaoImprime, [&] {
        if (estado_.contadores.coo != 0)
            throw FiscalPrinterError(
                QStringLiteral("O usuário só pode ser programado antes do primeiro documento"));
        estado_.identidade = identidade;
    });
}

// ---- state ----

QDateTime VirtualFiscalPrinter::agora() const {
    // The printer's own time is the given clock plus a stored number of seconds: 12:00:00 with an
    // adjustment of 90 reads 12:01:30. The clock itself is not changed.
    return relogio_.now().addSecs(estado_.ajusteRelogio);
}

// The order of the tests is the rule. An open document comes before any date, so a coupon left
// open past midnight still reads as a sale or a payment; then come the overdue day, the block
// after the Z and the missing X.
mirovex::Estado VirtualFiscalPrinter::estadoAtual() const {
    if (estado_.aberto) {
        switch (estado_.aberto->tipo) {
        case docCupomFiscal:
            return estado_.aberto->subtotalizado ? estPagamento : estVenda;
        case docComprovanteNaoFiscal:
            return estNaoFiscal;
        default:
            return estRelatorio;
        }
    }
    const QDate hoje = agora().date();
    // Whole days are compared: movement of the 10th asks for its Z from 00:00 on the 11th,
    // whatever the hour of the last document.
    if (estado_.dataMovimento.isValid() && hoje > estado_.dataMovimento)
        return estRequerZ;
    // The last blocked day is included: with bloqueadaAte on the 10th the printer is free again at
    // 00:00 on the 11th.
    if (estado_.bloqueadaAte.isValid() && hoje <= estado_.bloqueadaAte)
        return estBloqueada;
    // Lasts until a document starts the day's movement in abreDocumento().
    if (estado_.identidade.exigeLeituraX && !estado_.dataMovimento.isValid())
        return estRequerX;
    return estLivre;
}

// Throws the reason why a new document cannot start. aceitaRequerX lets through a command that may
// come before the day's X reading.
void VirtualFiscalPrinter::exigeLivre(bool aceitaRequerX) const {
    switch (estadoAtual()) {
    case estLivre:
        return;
    case estRequerX:
        if (aceitaRequerX)
            return;
        throw FiscalPrinterError(QStringLiteral("Leitura X do início do dia pendente"));
    case estVenda:
    case estPagamento:
        throw FiscalPrinterError(QStringLiteral("Cupom fiscal aberto"));
    case estNaoFiscal:
        throw FiscalPrinterError(QStringLiteral("Comprovante não fiscal aberto"));
    case estRelatorio:
        throw FiscalPrinterError(
            QStringLiteral("Relatório gerencial ou comprovante de crédito ou débito aberto"));
    case estBloqueada:
        throw FiscalPrinterError(QStringLiteral("Redução Z já emitida: ECF bloqueado até 00:00"));
    case estRequerZ:
        throw FiscalPrinterError(QStringLiteral("Redução Z pendente: o movimento de %1 não foi encerrado")
                                     .arg(texto::data(estado_.dataMovimento)));
    default:
        throw FiscalPrinterError(QStringLiteral("Comando não permitido no estado atual do ECF"));
    }
}

// Borrows exigeLivre() for its message: with a document open the state cannot be estLivre or
// estRequerX, so the call throws. A pending Z or X, or the block, does not stop the caller.
void VirtualFiscalPrinter::exigeNenhumDocumentoAberto() const {
    if (estado_.aberto)
        exigeLivre();
}

// Gives a missing connection as a state, where memoria() would throw.
mirovex::Estado VirtualFiscalPrinter::Estado() {
    if (!ativo_)
        return estNaoInicializada;
    if (desligada_)
        return estDesconhecido;
    return estadoAtual();
}

QDateTime VirtualFiscalPrinter::DataHora() {
    // Called for its connection check alone.
    memoria();
    return agora();
}

QDate VirtualFiscalPrinter::DataMovimento() {
    return memoria().dataMovimento;
}
money::Amount VirtualFiscalPrinter::GrandeTotal() {
    return reais(memoria().grandeTotal);
}
QString VirtualFiscalPrinter::NumSerie() {
    return memoria().identidade.numSerie;
}
int VirtualFiscalPrinter::NumCupom() {
    return memoria().contadores.coo;
}
int VirtualFiscalPrinter::NumCCF() {
    return memoria().contadores.ccf;
}
int VirtualFiscalPrinter::NumGNF() {
    return memoria().contadores.gnf;
}
int VirtualFiscalPrinter::NumGRG() {
    return memoria().contadores.grg;
}
int VirtualFiscalPrinter::NumCDC() {
    return memoria().contadores.cdc;
}
int VirtualFiscalPrinter::NumCRZ() {
    return memoria().contadores.crz;
}
int VirtualFiscalPrinter::NumCRO() {
    return memoria().contadores.cro;
}
QString VirtualFiscalPrinter::NumVersao() {
    return memoria().identidade.versaoSB;
}
QDateTime VirtualFiscalPrinter::DataHoraSB() {
    return memoria().identidade.dataHoraSB;
}
QString VirtualFiscalPrinter::ModeloStr() {
    return memoria().identidade.modelo;
}
bool VirtualFiscalPrinter::HorarioVerao() {
    return memoria().horarioVerao;
}

money::Amount VirtualFiscalPrinter::Subtotal() {
    const auto& aberto = memoria().aberto;
    return reais(aberto ? aberto->subtotal() : 0);
}

money::Amount VirtualFiscalPrinter::TotalPago() {
    const auto& aberto = memoria().aberto;
    return reais(aberto ? aberto->totalPago() : 0);
}

int VirtualFiscalPrinter::NumUltimoItem() {
    const auto& aberto = memoria().aberto;
    // Any other kind of open document gives 0, even though Subtotal() and TotalPago() do read it.
    return aberto && aberto->tipo == docCupomFiscal ? int(aberto->itens.size()) : 0;
}

money::Rounding VirtualFiscalPrinter::Arredondamento() {
    return memoria().identidade.arredondamento();
}

// ---- programmed tables ----

QList<AliquotaECF> VirtualFiscalPrinter::Aliquotas() {
    const EstadoImpressora& estado = memoria();
    QList<AliquotaECF> lista;
    // The list's size before each append is the entry's position, 0 for the first. The day's
    // totals are kept apart, by register, and a rate with no sales today reads as zero.
    for (const AliquotaProgramada& a : estado.aliquotas)
        lista.append({int(lista.size()), a.indice, a.tipo, money::Percent::fromUnits(a.centesimos),
                      reais(estado.dia.parciais.value(a.indice))});
    return lista;
}

QList<FormaPagamentoECF> VirtualFiscalPrinter::FormasPagamento() {
    const EstadoImpressora& estado = memoria();
    QList<FormaPagamentoECF> lista;
    for (const FormaProgramada& f : estado.formas)
        lista.append(
            {f.indice, f.descricao, f.permiteVinculado, reais(estado.dia.pagamentos.value(f.indice))});
    return lista;
}

QList<RelatorioGerencialECF> VirtualFiscalPrinter::RelatoriosGerenciais() {
    QList<RelatorioGerencialECF> lista;
    for (const RelatorioProgramado& r : memoria().relatorios)
        lista.append({r.indice, r.descricao, r.contador});
    return lista;
}

// The argument is compared as it comes, while the table holds trimmed text, so outer spaces make
// it match nothing.
std::optional<FormaPagamentoECF> VirtualFiscalPrinter::AchaFPGDescricao(const QString& descricao) {
    for (const FormaPagamentoECF& forma : FormasPagamento())
        if (forma.Descricao.compare(descricao, Qt::CaseInsensitive) == 0)
            return forma;
    return std::nullopt;
}

std::optional<RelatorioGerencialECF> VirtualFiscalPrinter::AchaRGDescricao(const QString& descricao) {
    for (const RelatorioGerencialECF& relatorio : RelatoriosGerenciais())
        if (relatorio.Descricao.compare(descricao, Qt::CaseInsensitive) == 0)
            return relatorio;
    return std::nullopt;
}

FormaPagamentoECF VirtualFiscalPrinter::ProgramaFormaPagamento(const QString& descricao,
                                                               bool permiteVinculado) {
    FormaPagamentoECF programada;
    comando(Impressao::NaoImprime, [&] {
        exigeNenhumDocumentoAberto();
        FormaProgramada& nova = novoNaTabela(estado_.formas, descricao, QStringLiteral("forma de pagamento"));
        nova.permiteVinculado = permiteVinculado;
        // Copied out while the reference is valid. If storing fails afterwards, comando() throws
        // and this copy is not returned.
        programada = {nova.indice, nova.descricao, nova.permiteVinculado, {}};
    });
    return programada;
}

AliquotaECF VirtualFiscalPrinter::ProgramaAliquota(money::Percent aliquota, QChar tipo) {
    AliquotaECF programada;
    comando(Impressao::NaoImprime, [&] {
        exigeNenhumDocumentoAberto();
        if (estado_.dataMovimento.isValid())
            throw FiscalPrinterError(
                QStringLiteral("Alíquota só pode ser programada sem movimento no dia (após a Redução Z)"));
        const QChar letra = tipo.toUpper();
        // Hundredths of a percent: 18% is 1800. The check below accepts 1 to 9999, that is 0,01%
        // to 99,99%.
        const int centesimos = int(aliquota.units());
        if ((letra != u'T' && letra != u'S') || centesimos <= 0 || centesimos >= 10000)
            throw FiscalPrinterError(QStringLiteral("Alíquota inválida"));
        // Only the pair of kind and rate must be unique: 5% may exist once as 'T' and once as 'S'.
        for (const AliquotaProgramada& a : estado_.aliquotas)
            if (a.tipo == letra && a.centesimos == centesimos)
                throw FiscalPrinterError(QStringLiteral("Alíquota já programada: %1")
                                             .arg(a.indice + a.tipo + texto::percentual(centesimos)));
        if (estado_.aliquotas.size() >= 16)
            throw FiscalPrinterError(QStringLiteral("Tabela de alíquotas cheia"));
        const AliquotaProgramada nova{texto::numero(estado_.aliquotas.size() + 1, 2), letra, centesimos};
        // Filled before the append, while size() is still the new position: with two rates present
        // the third gets position 2 and register "03".
        programada = {int(estado_.aliquotas.size()), nova.indice, letra, aliquota, {}};
        estado_.aliquotas.append(nova);
    });
    return programada;
}

RelatorioGerencialECF VirtualFiscalPrinter::ProgramaRelatorioGerencial(const QString& descricao) {
    RelatorioGerencialECF programado;
    comando(Impressao::NaoImprime, [&] {
        exigeNenhumDocumentoAberto();
        const RelatorioProgramado& novo =
            novoNaTabela(estado_.relatorios, descricao, QStringLiteral("relatório gerencial"));
        programado = {novo.indice, novo.descricao, 0};
    });
    return programado;
}

// Compares numbers, not text, so "1", "01" and " 1 " all find the register "01", and the table's
// own spelling is returned. Text that is no number goes straight to the exception.
QString VirtualFiscalPrinter::formaPorCodigo(const QString& codFormaPagto) const {
    bool numero = false;
    const int registro = codFormaPagto.trimmed().toInt(&numero);
    if (numero)
        for (const FormaProgramada& forma : estado_.formas)
            if (forma.indice.toInt() == registro)
                return forma.indice;
    throw FiscalPrinterError(QStringLiteral("Forma de pagamento não programada: %1").arg(codFormaPagto));
}

// Returns the description as programmed, so the case and outer spaces of the argument go no
// further.
QString VirtualFiscalPrinter::naoFiscalPorDescricao(const QString& descricao) const {
    for (const QString& programado : estado_.naoFiscais)
        if (programado.compare(descricao.trimmed(), Qt::CaseInsensitive) == 0)
            return programado;
    throw FiscalPrinterError(QStringLiteral("Totalizador não fiscal não programado: %1").arg(descricao));
}

// ---- documents ----

VirtualFiscalPrinter::Documento& VirtualFiscalPrinter::documentoAberto(int tipos, const QString& mensagem) {
    if (!estado_.aberto || !(estado_.aberto->tipo & tipos))
        throw FiscalPrinterError(mensagem);
    return *estado_.aberto;
}

VirtualFiscalPrinter::Documento& VirtualFiscalPrinter::abreDocumento(TipoDocumento tipo) {
    Documento documento;
    documento.tipo = tipo;
    return abreDocumento(std::move(documento));
}

// Numbers the document, starts the day's movement if needed and prints the header. It does not
// check that the printer is free: the caller must, because a document already open would be
// overwritten. Run it inside comando(), so that a failure gives the counters back.
VirtualFiscalPrinter::Documento& VirtualFiscalPrinter::abreDocumento(Documento documento) {
    const TipoDocumento tipo = documento.tipo;
    const QDateTime momento = agora();
    // The same instant is accepted; only an earlier one is refused.
    if (estado_.ultimoDocumento.isValid() && momento < estado_.ultimoDocumento)
        throw FiscalPrinterError(
            QStringLiteral("Data e hora do ECF anteriores às do último documento emitido (%1)")
                .arg(texto::dataHora(estado_.ultimoDocumento)));
    Contadores& c = estado_.contadores;
    documento.inicio = momento;
    // Counted first, then copied: after COO 41 this document is 42.
    documento.coo = ++c.coo;
    switch (tipo) {
    case docCupomFiscal:
        ++c.ccf;
        break;
    case docComprovanteNaoFiscal:
        ++c.gnf;
        break;
    case docRelatorioGerencial:
        ++c.gnf;
        ++c.grg;
        break;
    case docCupomVinculado:
        ++c.gnf;
        ++c.cdc;
        break;
    case docReducaoZ:
        ++c.crz;
        break;
    // X readings, fiscal memory readings and cancellations take a COO and advance no counter of
    // their own.
    default:
        break;
    }
    // Taken after the counting, so a counter this kind does not advance shows the last number
    // used.
    documento.ccf = c.ccf;
    documento.gnf = c.gnf;
    documento.grg = c.grg;
    documento.cdc = c.cdc;
    documento.crz = c.crz;
    // Every document but the Z itself and the fiscal memory readings belongs to the day's movement.
    if (tipo != docReducaoZ && tipo != docLeituraMemoriaFiscal) {
        // Only the first document of the movement sets the date; later ones keep it, even after
        // midnight.
        if (!estado_.dataMovimento.isValid())
            estado_.dataMovimento = momento.date();
        // Zero means no document yet. A real COO cannot be mistaken for it, having just been
        // incremented.
        if (estado_.dia.cooInicial == 0)
            estado_.dia.cooInicial = documento.coo;
    }
    // A credit/debit voucher keeps the record of the last coupon; opening any other document drops
    // it.
    if (tipo != docCupomVinculado)
        estado_.ultimoCupom.reset();
    estado_.ultimoDocumento = momento;
    // Stored before the header is printed, so that imprime() puts those lines in the document as
    // well as on the roll.
    estado_.aberto = documento;
    imprime(Impressos(estado_).cabecalho(documento));
    return *estado_.aberto;
}

// Needs an open document. The closing lines are printed while it is still open, so they become
// part of it; the finished copy then waits in encerrados_ for comando() to store.
void VirtualFiscalPrinter::encerraDocumento() {
    const QDateTime momento = agora();
    imprime(Impressos(estado_).encerramento(momento));
    estado_.aberto->fim = momento;
    // Keeps the later time if the clock went back while the document was open, so the check in
    // abreDocumento() is not loosened.
    estado_.ultimoDocumento = qMax(estado_.ultimoDocumento, momento);
    encerrados_.append(*estado_.aberto);
    estado_.aberto.reset();
}

// Only gathers the lines: they reach the roll when comando() hands impressas_ to registra(), and a
// failed command leaves none.
void VirtualFiscalPrinter::imprime(const QStringList& linhas) {
    impressas_ += linhas;
    if (estado_.aberto)
        estado_.aberto->linhas += linhas;
}

// ---- paper and drawer ----

void VirtualFiscalPrinter::PulaLinhas(int linhas) {
    comando(Impressao::Imprime, [&] {
        if (linhas < 0 || linhas > 99)
            throw FiscalPrinterError(QStringLiteral("Número de linhas inválido: %1").arg(linhas));
        // One empty string for each line. Zero is accepted and adds nothing, yet the command still
        // needs paper.
        imprime(QStringList(linhas, QString()));
    });
}

void VirtualFiscalPrinter::CortaPapel(bool corteParcial) {
    comando(Impressao::Imprime, [&] {
        // The cut shows on the roll only, not in the document.
        impressas_.append(texto::centro(corteParcial ? QStringLiteral("- - - corte parcial - - -")
                                                     : QStringLiteral("= = = corte total = = =")));
    });
}

void VirtualFiscalPrinter::AbreGaveta() {
    // Even with nothing to do it passes through comando(), so a lost connection or a prepared
    // refusal makes it fail; lack of paper does not.
    comando(Impressao::NaoImprime, [] {});
}

// All of it is one command: if the Z or the X fails, the closing or cancelling of the open
// document is undone too.
void VirtualFiscalPrinter::CorrigeEstadoErro(bool reducaoZ) {
    comando(Impressao::Imprime, [&] {
        if (estado_.aberto) {
            // Sales and non-fiscal vouchers are cancelled; reports and credit/debit vouchers are
            // closed as they stand.
            if (estado_.aberto->tipo & (docCupomFiscal | docComprovanteNaoFiscal))
                cancelaDocumentoAberto();
            else
                encerraDocumento();
        }
        // Read only now, because an open document hides a pending Z or X. It is read once, so at
        // most one of the two is issued, and with reducaoZ false a pending Z stays pending.
        const mirovex::Estado estado = estadoAtual();
        if (estado == estRequerZ && reducaoZ)
            emiteReducaoZ({});
        else if (estado == estRequerX)
            emiteLeituraX();
    });
}

} // namespace mirovex
