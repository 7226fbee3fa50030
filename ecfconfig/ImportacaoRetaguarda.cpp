/*
 * Brings the store's data over from the back-office database in one step. The import opens the
 * database, reads one row from each of two tables into copies of the rows being edited, checks the
 * copies, and moves them into the destination only when nothing is wrong. Expected problems travel
 * as a text in a variant instead of an exception, and the import shows that text as a warning. The
 * checks depend on their order: columns before rows, filling before the search for blanks, and
 * blanks before the key test.
 */
#include "ecfconfig/ImportacaoRetaguarda.h"

#include "ecfconfig/ConfiguracaoECF.h"
#include "platform/MessageService.h"
#include "platform/signing/EadSigner.h"
#include "shell/Scrambling.h"

namespace mirovex::ecfconfig {

namespace {

// Starts with a blank because it is appended to a finished sentence, as in "A tabela CONFIG do
// Vemba PDV está vazia. Nada foi importado."
const QString nadaImportado = QStringLiteral(" Nada foi importado.");

// Columns of the back-office CONFIG copied as they are into the same column of PDVConfig.
const QStringList colunasCopiadas{QStringLiteral("Empresa"),
                                  QStringLiteral("CNPJ"),
                                  QStringLiteral("IE"),
                                  QStringLiteral("InscMun"),
                                  QStringLiteral("Endereco"),
                                  QStringLiteral("NumEnd"),
                                  QStringLiteral("Bairro"),
                                  QStringLiteral("CodCidade"),
                                  QStringLiteral("CEP"),
                                  QStringLiteral("Telefone"),
                                  QStringLiteral("Responsavel"),
                                  QStringLiteral("Email"),
                                  QStringLiteral("Site"),
                                  QStringLiteral("NomeContador"),
                                  QStringLiteral("CPFContador"),
                                  QStringLiteral("CRCContador"),
                                  QStringLiteral("CNPJContador"),
                                  QStringLiteral("EndContador"),
                                  QStringLiteral("NumEndContador"),
                                  QStringLiteral("ComplEndContador"),
                                  QStringLiteral("CEPContador"),
                                  QStringLiteral("BairroContador"),
                                  QStringLiteral("CodMunContador"),
                                  QStringLiteral("TelContador"),
                                  QStringLiteral("FaxContador"),
                                  QStringLiteral("EmailContador"),
                                  QStringLiteral("VelocidadeECF"),
                                  QStringLiteral("ChavePublica"),
                                  QStringLiteral("ChavePrivada")};
// Columns of CONFIG that arrive scrambled.
const QStringList colunasCifradas{QStringLiteral("EmpresaECF"), QStringLiteral("CNPJEmpECF")};
// What the store cannot do without: its name and CNPJ, the developer's, the signing keys.
const QStringList colunasObrigatorias{QStringLiteral("Empresa"),      QStringLiteral("CNPJ"),
                                      QStringLiteral("EmpresaECF"),   QStringLiteral("CNPJEmpECF"),
                                      QStringLiteral("ChavePublica"), QStringLiteral("ChavePrivada")};
// Serves as the column name in CONFIGECF and in the printer's row alike.
const QString codNacional = QStringLiteral("CodNacional");

// Ignores case, as LinhaConfiguracao does, so the spelling the database reports does not matter.
bool temColuna(const db::ResultSet& leitura, const QString& coluna) {
    for (const db::ColumnInfo& info : leitura.columns())
        if (info.name.compare(coluna, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Judges by the text form whatever the type, so a numeric 0 becomes "0" and counts as filled,
// while a text of blanks does not.
bool vazio(const QVariant& valor) {
    return valor.isNull() || valor.toString().trimmed().isEmpty();
}

// The first row of a back-office table holding every column, or the reason why not.
std::variant<db::Record, QString> linhaDaTabela(db::Connection& retaguarda, const QString& tabela,
                                                const QStringList& colunas) {
    db::ResultSet leitura;
    try {
        // A table name cannot be an SQL parameter, so it is joined into the text; the callers pass
        // only constants.
        leitura = retaguarda.select(QStringLiteral("Select * From ") + tabela);
    } catch (const db::DatabaseError& erro) {
        return QStringLiteral("Não foi possível ler a tabela %1 do Vemba PDV: %2.")
                   .arg(tabela, erro.operatorText()) +
               nadaImportado;
    }
    // Gathers all the missing names before giving up, so that the operator can correct them in one
    // go. This comes before the test for rows, because a result describes its columns even when it
    // is empty.
    QStringList faltando;
    for (const QString& coluna : colunas)
        if (!temColuna(leitura, coluna))
            faltando.append(coluna);
    if (!faltando.isEmpty())
        return QStringLiteral("Faltam colunas na tabela %1 do Vemba PDV: %2.")
                   .arg(tabela, faltando.join(QStringLiteral(", "))) +
               nadaImportado;
    if (leitura.isEmpty())
        return QStringLiteral("A tabela %1 do Vemba PDV está vazia.").arg(tabela) + nadaImportado;
    return leitura.first();
}

} // namespace

// The message service is kept by reference and must outlive this object; the other arguments are
// moved in and owned.
ImportacaoRetaguarda::ImportacaoRetaguarda(ConfiguracaoRetaguarda configuracao, MessageService& mensagens,
                                           PedeLogin pedeLogin, AbreBanco abreBanco)
    : configuracao_(std::move(configuracao)), mensagens_(mensagens), pedeLogin_(std::move(pedeLogin)),
      abreBanco_(std::move(abreBanco)) {}

// Tries at most two logins. A null result means that the operator gave up, which shows nothing, or
// that the second login failed, which has already been shown; the caller therefore adds no message
// of its own.
std::unique_ptr<db::Connection> ImportacaoRetaguarda::abre() {
    try {
        return abreBanco_(configuracao_.conexao);
    } catch (const db::DatabaseError&) {
        // The configured login was refused (or none is configured): the operator types one.
    }
    const std::optional<Login> login = pedeLogin_(configuracao_.conexao.user);
    if (!login)
        return nullptr;
    // The typed login goes into a copy, so it is not remembered: the next import starts again with
    // the configured one.
    db::ConnectionSettings conexao = configuracao_.conexao;
    conexao.user = login->usuario;
    conexao.password = login->senha;
    try {
        return abreBanco_(conexao);
    } catch (const db::DatabaseError& erro) {
        mensagens_.error(erro.operatorText());
        return nullptr;
    }
}

bool ImportacaoRetaguarda::importa(ConfiguracaoECF& destino) {
    if (!configuracao_.temRetaguarda()) {
        mensagens_.warning(ConfiguracaoRetaguarda::explicacaoSemRetaguarda());
        return false;
    }
    const std::unique_ptr<db::Connection> retaguarda = abre();
    if (!retaguarda)
        return false;
    // Works on copies and takes the destination as const, so an exception or a reported problem up
    // to here leaves the edited rows as they were.
    std::variant<std::pair<LinhaConfiguracao, LinhaConfiguracao>, QString> lidas = le(*retaguarda, destino);
    if (const QString* motivo = std::get_if<QString>(&lidas)) {
        mensagens_.warning(*motivo);
        return false;
    }
    // The text alternative was ruled out above, so the pair is certain to be there.
    auto& [loja, ecf] = std::get<0>(lidas);
    destino.loja() = std::move(loja);
    destino.ecf() = std::move(ecf);
    return true;
}

void ImportacaoRetaguarda::preencheVazios(ConfiguracaoECF& destino) const {
    configuracao_.preencheDesenvolvedoraELaudo(destino.loja(), destino.ecf(), false);
}

std::variant<std::pair<LinhaConfiguracao, LinhaConfiguracao>, QString>
ImportacaoRetaguarda::le(db::Connection& retaguarda, const ConfiguracaoECF& destino) const {
    // Both lists are asked for together, so the reads further down cannot meet a column that
    // CONFIG lacks.
    const std::variant<db::Record, QString> config =
        linhaDaTabela(retaguarda, QStringLiteral("CONFIG"), colunasCifradas + colunasCopiadas);
    if (const QString* motivo = std::get_if<QString>(&config))
        return *motivo;
    const std::variant<db::Record, QString> configECF =
        linhaDaTabela(retaguarda, QStringLiteral("CONFIGECF"), {codNacional});
    if (const QString* motivo = std::get_if<QString>(&configECF))
        return *motivo;

    LinhaConfiguracao loja = destino.loja();
    const db::Record& origem = std::get<db::Record>(config);
    // These are unscrambled before they are stored, so the row being edited holds plain text.
    for (const QString& coluna : colunasCifradas)
        loja.define(coluna, Decifra(origem.text(coluna)));
    // The value is passed on as a QVariant, not as text, which keeps its type. A null is copied
    // too and replaces what the store had; the check for blanks below covers only the required
    // columns.
    for (const QString& coluna : colunasCopiadas)
        loja.define(coluna, origem.value(coluna));
    LinhaConfiguracao ecf = destino.ecf();
    ecf.define(codNacional, Decifra(std::get<db::Record>(configECF).text(codNacional)));
    // Must follow the copying and precede the check. The settings then win over the store's
    // values, and a national code left blank by CONFIGECF can still be filled from the settings,
    // so it is reported only when both are empty.
    configuracao_.preencheDesenvolvedoraELaudo(loja, ecf, true);

    QStringList vazios;
    // Lists every blank with its table, for example "CONFIG.CNPJ, CONFIGECF.CodNacional", instead
    // of stopping at the first.
    for (const QString& coluna : colunasObrigatorias)
        if (vazio(loja.valor(coluna)))
            vazios.append(QStringLiteral("CONFIG.") + coluna);
    if (vazio(ecf.valor(codNacional)))
        vazios.append(QStringLiteral("CONFIGECF.") + codNacional);
    if (!vazios.isEmpty())
        return QStringLiteral("Valores vazios no Vemba PDV: %1.").arg(vazios.join(QStringLiteral(", "))) +
               nadaImportado;
    // Both keys are known to be filled at this point, so a failure means that they do not match
    // and not that one is absent.
    if (!signing::keyPairSigns({loja.texto(QStringLiteral("ChavePublica")).trimmed(),
                                loja.texto(QStringLiteral("ChavePrivada")).trimmed()}))
        return QStringLiteral(
                   "As chaves ChavePublica e ChavePrivada da tabela CONFIG do Vemba PDV não formam um "
                   "par que assina e confere: a chave privada não corresponde à pública.") +
               nadaImportado;
    return std::pair{std::move(loja), std::move(ecf)};
}

} // namespace mirovex::ecfconfig
