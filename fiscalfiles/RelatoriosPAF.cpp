/*
 * Assembles the texts of two management reports and reads the store's state for the second. The
 * identification report mixes database values, several of them decoded with Decifra, with MD5 sums
 * worked out from the files in the given folder at the time of the call. The configuration report
 * is fixed text apart from three answers that depend on the state, which UFDaLoja supplies. Both
 * functions hand their lines back to the caller and print nothing themselves.
 */
#include "fiscalfiles/RelatoriosPAF.h"

#include "database/Connection.h"
#include "fiscalfiles/AssinaturaEAD.h"
#include "fiscalfiles/RelacaoMD5.h"
#include "shell/Scrambling.h"

#include <QDir>

namespace mirovex::fiscalfiles {

namespace {

// The mask's blanks take the value's characters in turn.
QString comMascaraCNPJ(const QString& cnpj) {
    // The mask has 14 blanks, in groups of 2, 3, 3, 4 and 2: "12345678000199" becomes
    // "12.345.678/0001-99". A shorter value leaves the last blanks empty, and characters beyond
    // the fourteenth are dropped.
    QString texto = QStringLiteral("  .   .   /    -  ");
    qsizetype proximo = 0;
    for (QChar& c : texto)
        if (c == u' ' && proximo < cnpj.size())
            c = cnpj.at(proximo++);
    return texto;
}

// Only the letters without accent go to upper case.
QString maiusculasSemAcento(const QString& texto) {
    QString resultado = texto;
    // Codes below 128 are the ASCII range, so "Relação" becomes "RELAçãO": the ç and ã stay as
    // they are.
    for (QChar& c : resultado)
        if (c.unicode() < 128)
            c = c.toUpper();
    return resultado;
}

// Sums the file's present content, so the result follows any change to the file in the folder.
QString md5(const QDir& pasta, const QString& arquivo) {
    return CalculaMD5(pasta.filePath(arquivo)).toUpper();
}

} // namespace

QStringList LinhasIdentificacaoPAF(db::Connection& conexao, const QString& nomeComputador,
                                   const QString& pasta, const EnderecoDesenvolvedora& endereco) {
    // The computer name goes into the query in its Cifra form because the column is compared in
    // that form. A null value becomes an empty string before Decifra gets it.
    const QString numLaudo =
        conexao
            .scalar(QStringLiteral("Select NumLaudo From PDVConfigECF Where NomeComp = :pNomeComp"),
                    {{QStringLiteral("pNomeComp"), Cifra(nomeComputador)}})
            .toString();
    // There is no Where: the settings are taken from the first row of PDVConfig.
    const db::Record config =
        conexao.select(QStringLiteral("Select EmpresaECF, CNPJEmpECF, ContatoEmpECF From PDVConfig")).first();
    const QDir folder(pasta);
    // The list must not be empty, because its first entry is taken below as the main executable.
    // That entry appears twice in the report, once under "Exe principal" and again in the loop
    // over all executables.
    const QList<ExecutavelListado> executaveis = executaveisDaRelacao();

    // Company name and CNPJ are decoded with Decifra, while the contact is shown as stored. For an
    // executable, registro is the name shown and arquivo the name of the file that is summed.
    QStringList linhas{QStringLiteral("Numero do laudo: ") + Decifra(numLaudo),
                       QStringLiteral("Identificação empresa desenvolvedora:"),
                       QStringLiteral("Nome:") + Decifra(config.text(QStringLiteral("EmpresaECF"))),
                       QStringLiteral("CNPJ:") +
                           comMascaraCNPJ(Decifra(config.text(QStringLiteral("CNPJEmpECF")))),
                       endereco.endereco,
                       endereco.bairro,
                       endereco.cepCidade,
                       endereco.telefone,
                       QStringLiteral("Contato:") + config.text(QStringLiteral("ContatoEmpECF")),
                       QStringLiteral(" "),
                       QStringLiteral("Identificação do PAF-ECF"),
                       QStringLiteral("Nome comercial: MIROVEX-PDV"),
                       QStringLiteral("Versão: 3.0"),
                       QStringLiteral("Exe principal: ") + executaveis.first().registro,
                       QStringLiteral("Cód.MD-5:") + md5(folder, executaveis.first().arquivo),
                       QString()};
    for (const ExecutavelListado& executavel : executaveis)
        linhas << QStringLiteral("EXE: ") + executavel.registro
               << QStringLiteral("Cód.MD-5:") + md5(folder, executavel.arquivo);
    // Only the printed name goes to upper case; the sum uses the name as ListaDLLs gave it, so the
    // file is also found where names are case-sensitive.
    for (const QString& biblioteca : ListaDLLs(pasta))
        linhas << QStringLiteral("Dll : ") + biblioteca.toUpper() << md5(folder, biblioteca);
    // RelacaoMD5.txt is summed as it lies in the folder, so it has to be up to date before this
    // function runs.
    linhas << QString() << maiusculasSemAcento(QStringLiteral("Relação MD5: RelacaoMD5.txt"))
           << md5(folder, QStringLiteral("RelacaoMD5.txt")) << QString()
           << QStringLiteral("Versao ER PAF-ECF: 0113") << QString()
           << QStringLiteral("N. serie ECF instalados:");
    // Takes in every row of PDVConfigECF, not just this computer's, in the order of CodECF.
    conexao.forEachRow(
        QStringLiteral("Select Serie From PDVConfigECF Order By CodECF"), {},
        [&](const db::Record& impressora) { linhas << Decifra(impressora.text(QStringLiteral("Serie"))); });
    return linhas;
}

QList<QStringList> BlocosParametrosConfiguracao(const QString& uf) {
    const QString igual44(44, u'=');
    const QString traco44(44, u'-');
    const QString branco44(44, u' ');
    // Compares the state exactly, case included: with uf "MG" the Minas Legal line ends in SIM and
    // the RJ and PB ones in NAO. An empty or unlisted state gives NAO in all three.
    const auto simNao = [&uf](const char* texto, const char* estado) {
        return QString::fromUtf8(texto) +
               (uf == QLatin1String(estado) ? QStringLiteral("SIM") : QStringLiteral("NAO"));
    };
    // Each inner list is one block. The answers outside simNao are literals, so a change in what
    // they declare has to be made here by hand.
    return {
        {QString(34, u'='),
         QStringLiteral("         Parametros de Configuracao"),
         QStringLiteral(" "),
         QStringLiteral("Todas as parametrizações relacionadas"),
         QStringLiteral("neste relatório são de configuração"),
         QStringLiteral("inacessivel ao usuário do PAF-ECF."),
         QStringLiteral(" A ativação  ou  não desses"),
         QStringLiteral("parâmetros  é  determinada   pela "),
         QStringLiteral("unidade fererada e somente pode "),
         QStringLiteral("ser feita intervenção da empresa "),
         QStringLiteral("desenvolvedora do PAF-ECF."),
         QStringLiteral(" "),
         igual44,
         QStringLiteral("Requisito VII item 21"),
         QStringLiteral("PARAMETROS DE CONFIGURACAO"),
         igual44,
         QStringLiteral("CONFIGURACAO"),
         traco44,
         QStringLiteral(" "),
         QStringLiteral("Funcionalidades"),
         traco44,
         QStringLiteral("Tipo de Funcionamento       Parametrizavel"),
         QStringLiteral("Tipo de Desenvolvimento     Comercializavel"),
         QStringLiteral("Integracao do PAF-ECF       Retaguarda"),
         traco44,
         QStringLiteral("Parametros para Nao Concomitancia"),
         traco44,
         QStringLiteral("Requisito V item 1 - Pre-Venda            SIM"),
         QStringLiteral("Requisito IV item 4 - DAV Por ECF         NAO"),
         QStringLiteral("Requisito IV item 3 - DAV Imp nao Fiscal: SIM"),
         QStringLiteral("Requisito IV item 6 - DAV-OS              NAO"),
         traco44,
         QStringLiteral("Aplicacoes Especiais"),
         traco44},
        {QStringLiteral("Requisito VII - Item 20"),
         QStringLiteral("Tab. Indice Tecnico Producao            NAO"),
         branco44,
         QStringLiteral("Requisito XXXII a XXXVI"),
         QStringLiteral("Posto Revendedor de Combustiveis        NAO"),
         branco44,
         QStringLiteral("Requisito XXXVII item 1 "),
         QStringLiteral("Bar Restaurantes e similar-ECF-Restaurante "),
         QStringLiteral("                                        NAO"),
         branco44,
         QStringLiteral("Requisito XXXVII item 1A"),
         QStringLiteral("Bar Restaurantes e similar-ECF-Comum e Balanca"),
         QStringLiteral("                                        NAO"),
         branco44,
         QStringLiteral("Requisito XL"),
         QStringLiteral("Farmacia de manipulacao                 NAO"),
         branco44,
         QStringLiteral("Requisito XLI"),
         QStringLiteral("Oficina de conserto                     NAO"),
         branco44,
         QStringLiteral("Requisito XLII"),
         QStringLiteral("Transporte de passageiros               NAO"),
         branco44},
        {traco44, QStringLiteral("Criterios da Unidade Federada"), traco44,
         QStringLiteral("Requisito XVII - Tela de consulta de Preco"),
         QStringLiteral("Totalizacao dos valores da lista        NAO"),
         QStringLiteral("Transformacao das inf. em Pre-Venda     NAO"),
         QStringLiteral("Transformacao das inf. em DAV           NAO"), traco44,
         QStringLiteral("Requisito XVII - PAF-ECF integrado ao ECF"), traco44,
         QStringLiteral("Nao coincidencia GT(ECF) x Arquivo"),
         QStringLiteral("Criptografado Recompoe valor do GT"),
         QStringLiteral("Arquivo Criptografado                   SIM"), traco44,
         QStringLiteral("Requisito XXXVI - PAF-ECF combustivel"),
         QStringLiteral("  Requisito XXXVI-A - Item 1   "),
         QStringLiteral("Impredir registro de venda com estoque zero"),
         QStringLiteral("ou negativo                             NAO"), traco44},
        {QStringLiteral("Requisito VIII-A Imp. Codigo Cupom Fiscal"),
         simNao("Minas Legal: Item 2                    ", "MG"),
         simNao("Cupom Mania: Item 2A                    ", "RJ"),
         QStringLiteral("Nota Legal: Item 2B                     NAO"),
         simNao("Paraiba Legal: Item 2C                  ", "PB")},
    };
}

// The left join keeps the configuration row when its city is missing; UF is then null and the
// result an empty string. trimmed() takes off blanks that would make the exact comparison in
// simNao fail.
QString UFDaLoja(db::Connection& conexao) {
    return conexao
        .scalar(
            QStringLiteral("Select C.UF From PDVConfig P Left Join Cidades C On C.CodCidade = P.CodCidade"))
        .toString()
        .trimmed();
}

} // namespace mirovex::fiscalfiles
