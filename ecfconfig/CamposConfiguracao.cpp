#include "ecfconfig/CamposConfiguracao.h"

#include <QStringList>

namespace mirovex::ecfconfig {

namespace {

// The tab is matched to its fields by this text, so each entry uses these constants instead of
// repeating the wording; a differing spelling would amount to another tab.
const QString desenvolvedora = QStringLiteral("Desenvolvedora");
const QString empresa = QStringLiteral("Empresa");
const QString laudo = QStringLiteral("Laudo técnico e ECF");
const QString contador = QStringLiteral("Contador");

} // namespace

// The entries stand grouped by tab. Captions are not unique: "CNPJ" occurs under the developer,
// the company and the accountant, so a field must be identified by table and column. A tab does
// not imply a table either: "Laudo técnico e ECF" mixes printer columns with store columns such as
// VelocidadeECF and MsgCupom.
const QList<Campo>& CamposConfiguracao::todos() {
    // Built once on the first call and kept for the run, so references to the list and its entries
    // stay valid for callers that hold them. The trailing true marks the two fields the operator
    // cannot type in, the serial number and the grand total.
    static const QList<Campo> campos{
        {desenvolvedora, QStringLiteral("Nome empresa"), Tabela::Loja, QStringLiteral("EmpresaECF")},
        {desenvolvedora, QStringLiteral("CNPJ"), Tabela::Loja, QStringLiteral("CNPJEmpECF")},
        {desenvolvedora, QStringLiteral("Inscrição estadual"), Tabela::Loja, QStringLiteral("IEEmpECF")},
        {desenvolvedora, QStringLiteral("Inscrição municipal"), Tabela::Loja,
         QStringLiteral("InscMunEmpECF")},
        {desenvolvedora, QStringLiteral("Versão do sistema"), Tabela::Loja, QStringLiteral("VersaoECF")},
        {desenvolvedora, QStringLiteral("Nome do sistema"), Tabela::Loja, QStringLiteral("NomeSistemaECF")},
        {desenvolvedora, QStringLiteral("Contato"), Tabela::Loja, QStringLiteral("ContatoEmpECF")},

        {empresa, QStringLiteral("Nome empresa"), Tabela::Loja, QStringLiteral("Empresa")},
        {empresa, QStringLiteral("CNPJ"), Tabela::Loja, QStringLiteral("CNPJ")},
        {empresa, QStringLiteral("Insc.Estadual"), Tabela::Loja, QStringLiteral("IE")},
        {empresa, QStringLiteral("Insc.municipal"), Tabela::Loja, QStringLiteral("InscMun")},
        {empresa, QStringLiteral("Endereço"), Tabela::Loja, QStringLiteral("Endereco")},
        {empresa, QStringLiteral("N°"), Tabela::Loja, QStringLiteral("NumEnd")},
        {empresa, QStringLiteral("Bairro"), Tabela::Loja, QStringLiteral("Bairro")},
        {empresa, QStringLiteral("Cidade"), Tabela::Loja, QStringLiteral("CodCidade")},
        {empresa, QStringLiteral("CEP"), Tabela::Loja, QStringLiteral("CEP")},
        {empresa, QStringLiteral("Telefone"), Tabela::Loja, QStringLiteral("Telefone")},
        {empresa, QStringLiteral("Responsável"), Tabela::Loja, QStringLiteral("Responsavel")},
        {empresa, QStringLiteral("E-mail"), Tabela::Loja, QStringLiteral("Email")},
        {empresa, QStringLiteral("Site"), Tabela::Loja, QStringLiteral("Site")},

        {laudo, QStringLiteral("Velocidade ECF"), Tabela::Loja, QStringLiteral("VelocidadeECF")},
        {laudo, QStringLiteral("Marca do ECF"), Tabela::ECF, QStringLiteral("MarcaECF")},
        {laudo, QStringLiteral("N° série ECF"), Tabela::ECF, QStringLiteral("Serie"), true},
        {laudo, QStringLiteral("Tipo de ECF"), Tabela::ECF, QStringLiteral("TipoECF")},
        {laudo, QStringLiteral("Modelo"), Tabela::ECF, QStringLiteral("ModeloECF")},
        {laudo, QStringLiteral("N° laudo"), Tabela::ECF, QStringLiteral("NumLaudo")},
        {laudo, QStringLiteral("Cód.Nacional ECF"), Tabela::ECF, QStringLiteral("CodNacional")},
        {laudo, QStringLiteral("Grande total"), Tabela::ECF, QStringLiteral("GrandeTotal"), true},
        {laudo, QStringLiteral("Cód. MD5 aplicativo"), Tabela::ECF, QStringLiteral("CodMD5")},
        {laudo, QStringLiteral("Mensagem cupom"), Tabela::Loja, QStringLiteral("MsgCupom")},
        {laudo, QStringLiteral("Versão ER-PAF-ECF"), Tabela::Loja, QStringLiteral("VersaoERPAFECF")},
        {laudo, QStringLiteral("Versão SB"), Tabela::ECF, QStringLiteral("VersaoSB")},
        {laudo, QStringLiteral("Data SB"), Tabela::ECF, QStringLiteral("DataSB")},
        {laudo, QStringLiteral("Hora SB"), Tabela::ECF, QStringLiteral("HoraSB")},
        {laudo, QStringLiteral("Incidência de desconto ISSQN"), Tabela::ECF, QStringLiteral("DescontoISS")},

        {contador, QStringLiteral("Nome"), Tabela::Loja, QStringLiteral("NomeContador")},
        {contador, QStringLiteral("CPF"), Tabela::Loja, QStringLiteral("CPFContador")},
        {contador, QStringLiteral("CRC"), Tabela::Loja, QStringLiteral("CRCContador")},
        {contador, QStringLiteral("CNPJ"), Tabela::Loja, QStringLiteral("CNPJContador")},
        {contador, QStringLiteral("Endereço"), Tabela::Loja, QStringLiteral("EndContador")},
        {contador, QStringLiteral("Nº"), Tabela::Loja, QStringLiteral("NumEndContador")},
        {contador, QStringLiteral("Complemento"), Tabela::Loja, QStringLiteral("ComplEndContador")},
        {contador, QStringLiteral("Bairro"), Tabela::Loja, QStringLiteral("BairroContador")},
        {contador, QStringLiteral("Cep"), Tabela::Loja, QStringLiteral("CEPContador")},
        {contador, QStringLiteral("Telefone"), Tabela::Loja, QStringLiteral("TelContador")},
        {contador, QStringLiteral("Fax"), Tabela::Loja, QStringLiteral("FaxContador")},
        {contador, QStringLiteral("E-mail"), Tabela::Loja, QStringLiteral("EmailContador")},
        {contador, QStringLiteral("Cidade"), Tabela::Loja, QStringLiteral("CodMunContador")},
    };
    return campos;
}

// Searches the list by table and column and falls through to the signing keys and then to the bare
// name, so a caller gets some text for whatever column it passes. The table counts: "TipoECF"
// under Tabela::ECF gives "Tipo de ECF", but under Tabela::Loja no entry matches and "TipoECF"
// itself comes back.
QString CamposConfiguracao::nomeExibido(Tabela tabela, const QString& coluna) {
    // Case is ignored so that a column spelled differently from the list is still found: "SERIE"
    // under Tabela::ECF gives "N° série ECF".
    for (const Campo& campo : todos())
        if (campo.tabela == tabela && campo.coluna.compare(coluna, Qt::CaseInsensitive) == 0)
            return campo.legenda;
    // The two keys are recognised by column alone, whichever table is given. They have no field to
    // fill in, so the text names the button that brings them.
    if (coluna.compare(QLatin1String("ChavePublica"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Chave pública da assinatura (trazida pelo botão \"Dados Vemba PDV\")");
    if (coluna.compare(QLatin1String("ChavePrivada"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Chave privada da assinatura (trazida pelo botão \"Dados Vemba PDV\")");
    return coluna;
}

bool CamposConfiguracao::emMaiusculas(const Campo& campo) {
    static const QStringList comoDigitados{QStringLiteral("CodMD5"), QStringLiteral("Email"),
                                           QStringLiteral("Site"), QStringLiteral("EmailContador")};
    return !campo.somenteLeitura && !comoDigitados.contains(campo.coluna);
}

} // namespace mirovex::ecfconfig
