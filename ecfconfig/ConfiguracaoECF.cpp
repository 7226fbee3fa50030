/*
 * Loads, edits and saves the two configuration rows, keeping readable text in memory and scrambled
 * text in the database. carrega comes first and unscrambles the protected columns into loja_ and
 * ecf_; the window and capturaDadosECF then change those rows in memory only. confirma checks
 * them, scrambles copies, saves the copies and writes ECF.xml from the saved printer copy. The
 * computer name is the exception: it stays scrambled in memory too, so it is on neither list of
 * protected columns.
 */
#include "ecfconfig/ConfiguracaoECF.h"

#include "database/Connection.h"
#include "database/RetriedTransaction.h"
#include "ecf/EcfXml.h"
#include "ecfconfig/CabecalhoDaLoja.h"
#include "fiscalfiles/CifraMD5.h"
#include "platform/MessageService.h"
#include "platform/Money.h"
#include "platform/fiscalprinter/FiscalPrinter.h"
#include "shell/Scrambling.h"

#include <QDir>

namespace mirovex::ecfconfig {

namespace {

using fiscalfiles::CifraMD5;
using fiscalfiles::DecifraMD5;

// Loading and saving both go through these lists, so a column added here is scrambled and
// unscrambled together. Rows already stored with plain text in that column would be run through
// Decifra at the next load.
const QStringList protegidasLoja{QStringLiteral("EmpresaECF"),     QStringLiteral("CNPJEmpECF"),
                                 QStringLiteral("IEEmpECF"),       QStringLiteral("InscMunEmpECF"),
                                 QStringLiteral("NomeSistemaECF"), QStringLiteral("VersaoECF"),
                                 QStringLiteral("VersaoERPAFECF")};
// Serie and GrandeTotal are shown and edited plain too, and stored scrambled.
const QStringList protegidasECF{QStringLiteral("MarcaECF"),   QStringLiteral("ModeloECF"),
                                QStringLiteral("NumLaudo"),   QStringLiteral("CodNacional"),
                                QStringLiteral("TipoECF"),    QStringLiteral("Serie"),
                                QStringLiteral("GrandeTotal")};
const QString serie = QStringLiteral("Serie");
const QString codMD5 = QStringLiteral("CodMD5");
const QString ultimoCodECF = QStringLiteral("Select Max(CodECF) as Ultimo From PDVConfigECF");

// Rewrites the named columns in place with the given routine. A null stays null, so a column that
// was not filled does not turn into text.
void aplica(LinhaConfiguracao& linha, const QStringList& colunas, QString (*rotina)(const QString&)) {
    for (const QString& coluna : colunas)
        if (!linha.valor(coluna).isNull())
            linha.define(coluna, rotina(linha.texto(coluna)));
}

// Another workstation wrote the same rows, or took the same CodECF, at the same moment.
bool colisao(const db::DatabaseError& erro) {
    return db::isConcurrencyConflict(erro);
}

} // namespace

ConfiguracaoECF::ConfiguracaoECF(db::Connection& conexao, MessageService& mensagens, QString nomeComputador)
    : conexao_(conexao), mensagens_(mensagens), nomeComputador_(std::move(nomeComputador)) {}

void ConfiguracaoECF::carrega() {
    loja_ = LinhaConfiguracao(conexao_.select(QStringLiteral("SELECT * FROM PDVCONFIG")));
    // The row is found by comparing scrambled names, so Cifra has to give the same text for the
    // same computer name at every run.
    ecf_ = LinhaConfiguracao(
        conexao_.select(QStringLiteral("SELECT * FROM PDVCONFIGECF WHERE NOMECOMP = :NOMECOMP"),
                        {{QStringLiteral("NOMECOMP"), Cifra(nomeComputador_)}}));
    if (ecf_.nova()) {
        // A provisional number for display; grava takes it again when saving. With 3 as the
        // highest key it gives 4, and with an empty table the null maximum counts as 0 and gives
        // 1.
        ecf_.define(QStringLiteral("CodECF"), conexao_.scalar(ultimoCodECF).toInt() + 1);
        ecf_.define(QStringLiteral("NomeComp"), Cifra(nomeComputador_));
    }
    decifraProtegidas();
    // Blank rates become zero in the loaded row, before the required-field check of confirma can
    // look at them.
    for (const char* aliquota : {"AliqPIS", "AliqCOFINS", "AliqISS", "AliqCSLL", "AliqIR", "AliqSimples"})
        if (loja_.vazio(QLatin1String(aliquota)))
            loja_.define(QLatin1String(aliquota), 0.0);
    if (loja_.vazio(QStringLiteral("CF")))
        loja_.define(QStringLiteral("CF"), QStringLiteral("N"));
}

void ConfiguracaoECF::decifraProtegidas() {
    // A new row holds no stored columns to unscramble, only the number and name that carrega has
    // just put there.
    if (!ecf_.nova()) {
        aplica(ecf_, protegidasECF, &Decifra);
        aplica(ecf_, {codMD5}, &DecifraMD5);
    }
    if (!loja_.nova())
        aplica(loja_, protegidasLoja, &Decifra);
}

// Works on the copies passed in, not on loja_ and ecf_, and mirrors decifraProtegidas; CodMD5 is
// kept apart because it has its own pair of routines.
void ConfiguracaoECF::cifraProtegidas(LinhaConfiguracao& loja, LinhaConfiguracao& ecf) const {
    aplica(loja, protegidasLoja, &Cifra);
    aplica(ecf, protegidasECF, &Cifra);
    aplica(ecf, {codMD5}, &CifraMD5);
}

// Both checks come before the printer is touched, so a refused capture leaves its connection as it
// was. What is captured stays in memory until confirma saves it.
bool ConfiguracaoECF::capturaDadosECF(FiscalPrinter& impressora, const Configuradora& configura) {
    if (ecf_.vazio(QStringLiteral("MarcaECF"))) {
        mensagens_.warning(QStringLiteral("Escolha a marca do ECF!"));
        return false;
    }
    // Text that is not a number also converts to 0 and leads to the same warning.
    const int velocidade = loja_.valor(QStringLiteral("VelocidadeECF")).toInt();
    if (velocidade == 0) {
        mensagens_.warning(QStringLiteral("Informe a velocidade do ECF!"));
        return false;
    }
    // An active printer is closed first, since configura sets it up again with the chosen brand
    // and speed.
    if (impressora.Ativo())
        impressora.Desativar();
    configura(ecf_.texto(QStringLiteral("MarcaECF")), loja_.texto(QStringLiteral("TipoECF")), velocidade);
    // Must follow configura, which activates the printer that the header programming needs.
    programaCabecalhoDaLoja(impressora, loja_, mensagens_);

    const QDateTime instalacaoSB = impressora.DataHoraSB();
    ecf_.define(serie, impressora.NumSerie());
    ecf_.define(QStringLiteral("ModeloECF"), impressora.ModeloStr().trimmed());
    // Kept as formatted text rather than as a number, because the column is scrambled as text on
    // saving.
    ecf_.define(QStringLiteral("GrandeTotal"), impressora.GrandeTotal().format());
    ecf_.define(QStringLiteral("VersaoSB"), impressora.NumVersao());
    // One moment is split over two date-time columns: the date with midnight, and the time on
    // 30/12/1899, day zero of the OLE date scale. For example, 04/05/2020 13:45 becomes 04/05/2020
    // 00:00 and 30/12/1899 13:45.
    ecf_.define(QStringLiteral("DataSB"), QDateTime(instalacaoSB.date(), QTime(0, 0)));
    ecf_.define(QStringLiteral("HoraSB"), QDateTime(QDate(1899, 12, 30), instalacaoSB.time()));
    ecf_.define(QStringLiteral("DescontoISS"), QStringLiteral("N"));
    mensagens_.information(QStringLiteral("Dados do ECF capturados: série %1, modelo %2, grande total %3, "
                                          "software básico %4.")
                               .arg(ecf_.texto(serie), ecf_.texto(QStringLiteral("ModeloECF")),
                                    ecf_.texto(QStringLiteral("GrandeTotal")), impressora.NumVersao()));
    return true;
}

bool ConfiguracaoECF::camposObrigatoriosInformados(QString* faltando) {
    bool completos = true;
    auto avisa = [&](Tabela tabela, const QString& coluna) {
        mensagens_.warning(QStringLiteral("O campo ") + CamposConfiguracao::nomeExibido(tabela, coluna) +
                           QStringLiteral(" deve ser informado!"));
        // Only the first missing column is reported, while each one gets its warning. Store
        // columns are checked first, so with one missing in each row, the caller receives the
        // store's.
        if (completos && faltando)
            *faltando = coluna;
        completos = false;
    };
    for (const QString& coluna : loja_.obrigatoriasVazias())
        avisa(Tabela::Loja, coluna);
    // Filled in before the check below, so a blank ImpMatr does not hold up the confirmation.
    if (ecf_.vazio(QStringLiteral("ImpMatr")))
        ecf_.define(QStringLiteral("ImpMatr"), QStringLiteral("N"));
    for (const QString& coluna : ecf_.obrigatoriasVazias())
        avisa(Tabela::ECF, coluna);
    return completos;
}

ConfiguracaoECF::Confirmacao ConfiguracaoECF::confirma(QString* faltando) {
    if (!camposObrigatoriosInformados(faltando))
        return Confirmacao::Incompleta;
    if (pathExe.trimmed().isEmpty()) {
        mensagens_.warning(QStringLiteral("Informe o path do exe!"));
        return Confirmacao::Incompleta;
    }
    if (!serieSoDesteCaixa()) {
        if (faltando)
            *faltando = serie;
        return Confirmacao::Incompleta;
    }
    // Copies are scrambled so that the rows the window shows stay readable, and a second
    // confirmation does not scramble them twice.
    LinhaConfiguracao loja = loja_;
    LinhaConfiguracao ecf = ecf_;
    cifraProtegidas(loja, ecf);
    const std::optional<QString> recusa = grava(loja, ecf);
    if (recusa)
        mensagens_.error(*recusa);
    // Must come after grava, which may give a new row another CodECF; the file takes the number
    // from this same copy.
    gravaEcfXml(ecf);
    return recusa ? Confirmacao::Recusada : Confirmacao::Gravada;
}

std::optional<QString> ConfiguracaoECF::grava(const LinhaConfiguracao& loja, LinhaConfiguracao& ecf) {
    // Each turn opens its own transaction and writes both rows afresh. The loop ends through a
    // return: on success, on an error that is not a collision, or on the fifth collision in a row.
    for (int tentativa = 1;; ++tentativa) {
        try {
            db::Transaction transacao = conexao_.transaction();
            loja.grava(transacao, QStringLiteral("PDVConfig"));
            if (ecf.nova()) {
                // The highest key plus one, taken just before writing: a workstation that
                // took it first makes the insert collide and the save run again.
                ecf.define(QStringLiteral("CodECF"), transacao.scalar(ultimoCodECF).toInt() + 1);
                ecf.grava(transacao, QStringLiteral("PDVConfigECF"));
            } else {
                ecf.grava(transacao, QStringLiteral("PDVConfigECF"), QStringLiteral("CodECF = :kCodECF"),
                          {{QStringLiteral("kCodECF"), ecf.valor(QStringLiteral("CodECF"))}});
            }
            transacao.commit();
            // Only the key goes back to the held row, and only after the commit; the other columns
            // of the copy are scrambled.
            ecf_.define(QStringLiteral("CodECF"), ecf.valor(QStringLiteral("CodECF")));
            return std::nullopt;
        } catch (const db::DatabaseError& erro) {
            if (!colisao(erro) || tentativa >= TentativasDeGravacao)
                return erro.operatorText();
        }
    }
}

// Compares the scrambled serial with the stored ones and leaves out this computer's own name, so
// saving the same till again passes. If several tills share the serial, the warning names the
// first one returned.
bool ConfiguracaoECF::serieSoDesteCaixa() {
    const db::ResultSet outro = conexao_.select(
        QStringLiteral(
            "Select CodECF, NomeComp From PDVConfigECF Where Serie = :pSerie And NomeComp <> :pNomeComp"),
        {{QStringLiteral("pSerie"), Cifra(ecf_.texto(serie))},
         {QStringLiteral("pNomeComp"), Cifra(nomeComputador_)}});
    if (outro.isEmpty())
        return true;
    mensagens_.warning(
        QStringLiteral(
            "A impressora fiscal de série %1 já está registrada no caixa %2 (ECF %3). Cada caixa "
            "precisa da sua própria impressora: capture os dados da impressora ligada a este computador.")
            .arg(ecf_.texto(serie), Decifra(outro.first().text(QStringLiteral("NomeComp"))),
                 QString::number(outro.first().integer(QStringLiteral("CodECF")))));
    return false;
}

// Expects the scrambled copy: the name, serial, grand total and digest go into the file as they
// are, and only CODECF is plain. mostraGrandeTotal relies on this when it unscrambles the total it
// reads.
void ConfiguracaoECF::gravaEcfXml(const LinhaConfiguracao& ecf) const {
    EcfXmlRow linha;
    linha.CODECF = ecf.valor(QStringLiteral("CodECF")).toInt();
    linha.NOMECOMP = ecf.texto(QStringLiteral("NomeComp"));
    linha.SERIE = ecf.texto(QStringLiteral("Serie"));
    linha.GRANDETOTAL = ecf.texto(QStringLiteral("GrandeTotal"));
    linha.MD5 = ecf.texto(codMD5);
    EcfXml::save(QDir(pathExe).filePath(EcfXml::fileName()), linha);
}

// The file's total needs Decifra, while ecf_ already holds its own in plain text. The folder is
// the one passed in, which need not be pathExe.
void ConfiguracaoECF::mostraGrandeTotal(const QString& pasta) {
    const EcfXmlRow linha = EcfXml::load(QDir(pasta).filePath(EcfXml::fileName()));
    mensagens_.information(QStringLiteral("Gravado no arquivo : ") + Decifra(linha.GRANDETOTAL));
    mensagens_.information(QStringLiteral("Valor da ECF : ") + ecf_.texto(QStringLiteral("GrandeTotal")));
}

} // namespace mirovex::ecfconfig
