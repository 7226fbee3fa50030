/*
 * Fills a database with a made-up shop: places, people, commercial tables, configuration,
 * catalogue, and then the demo documents and sales. The entry point opens one transaction and
 * passes it to each step in turn, and the commit comes last, so a failure on the way leaves none
 * of the rows. The constant tables are tied together by small fixed codes, several of them just
 * positions in a list, so the order of those lists is part of the data. Products are generated by
 * arithmetic on their number, without randomness, so the same count gives the same products.
 */
#include "database/DemoStore.h"

#include "database/Connection.h"
#include "database/DemoStoreDavs.h"
#include "database/DemoStoreNotasManuais.h"
#include "database/DemoStorePreVendas.h"
#include "database/DemoStoreVendasDoMes.h"
#include "platform/Money.h"
#include "shell/Scrambling.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <array>
#include <initializer_list>

namespace mirovex::db {

namespace {

using namespace money::literals;

// ------------------------------------------------------------------ documents

// The check digit of a CPF or CNPJ over the digits so far, with the given weights.
QChar checkDigit(const QString& digits, std::initializer_list<int> weights) {
    // Each digit is multiplied by the weight at its place, so there must be at least as many
    // digits as weights. For 529982247 with weights 10 down to 2 the sum is 295.
    int sum = 0;
    int position = 0;
    for (const int weight : weights)
        sum += digits.at(position++).digitValue() * weight;
    // The digit is what the sum lacks to reach a multiple of 11: 295 leaves 9, which gives 2. A
    // rest of 0 or 1 would give 11 or 10, which do not fit in one digit, so both become 0.
    const int rest = sum % 11;
    return QChar(u'0' + (rest < 2 ? 0 : 11 - rest));
}

// Nine digits become a CPF with its two check digits.
QString cpf(const QString& base) {
    QString digits = base;
    digits += checkDigit(digits, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    // The second digit covers the first one too, hence ten weights, and the two lines cannot be
    // swapped. For 529982247 the first is 2; the sum over ten digits is then 347, which leaves 6
    // and gives 5, so the number ends in 25.
    digits += checkDigit(digits, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return digits;
}

// Twelve digits (the company's eight and the branch's four) become a CNPJ.
QString cnpj(const QString& base) {
    QString digits = base;
    // The weights fall to 2 and start again at 9. For 112223330001 the sum is 102, which leaves 3
    // and gives 8; the second pass, with that 8 included, sums to 120, leaves 10 and gives 1, so
    // the number ends in 81.
    digits += checkDigit(digits, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    digits += checkDigit(digits, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return digits;
}

// ------------------------------------------------------------------ writing

// Inserts one row whose columns are the keys of values, every value bound.
void insert(Transaction& transaction, const QString& table, const Params& values) {
    QStringList columns;
    QStringList markers;
    // Columns and markers are filled in the same pass, so they stay in step. The map walks its
    // keys in sorted order, so the columns come out alphabetically and not as the caller wrote
    // them.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        markers << QLatin1Char(':') + it.key();
    }
    // Table and column names go into the SQL as text because they cannot be bound; they must come
    // from constants in the program. The same map then serves as the parameters, since each marker
    // is a column name with a colon before it.
    transaction.execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))),
        values);
}

// ------------------------------------------------------------------ places and people

struct City {
    // The shop's own number for the city. Customers, carriers and the configuration refer to a
    // city by this code, not by the ibge number.
    int code;
    const char* name;
    const char* state;
    // Stored in CodMun.
    int ibge;
};

// The codes are written out, so the rows may be reordered freely, but renumbering one means
// changing the customers and carriers that use it.
constexpr std::array cities{
    City{1, "SAO PAULO", "SP", 3550308},      City{2, "CAMPINAS", "SP", 3509502},
    City{3, "SANTOS", "SP", 3548500},         City{4, "RIBEIRAO PRETO", "SP", 3543402},
    City{5, "SOROCABA", "SP", 3552205},       City{6, "GUARULHOS", "SP", 3518800},
    City{7, "BELO HORIZONTE", "MG", 3106200}, City{8, "UBERLANDIA", "MG", 3170206},
    City{9, "RIO DE JANEIRO", "RJ", 3304557}, City{10, "NITEROI", "RJ", 3303302},
    City{11, "JOAO PESSOA", "PB", 2507507},   City{12, "CAMPINA GRANDE", "PB", 2504009},
    City{13, "CURITIBA", "PR", 4106902},      City{14, "BRASILIA", "DF", 5300108},
};
// Must be one of the codes in cities: the counter consumer and the shop's own address both point
// to it.
constexpr int storeCity = 1;

void insertCities(Transaction& t) {
    for (const City& city : cities)
        insert(
            t, "Cidades",
            {{"CodCidade", city.code}, {"DescCidade", city.name}, {"UF", city.state}, {"CodMun", city.ibge}});
}

// A customer before its row is written. Documents are held without their check digits, which are
// worked out on insertion, and a customer has a CPF base, a CNPJ base or neither.
struct Customer {
    int code;
    const char* name;
    const char* tradeName;
    const char* cpfBase;  // nine digits, or empty
    const char* cnpjBase; // twelve digits, or empty
    const char* ie;
    const char* street;
    const char* district;
    const char* postalCode;
    // A City code; 0 is written as null, so the row refers to no city.
    int city; // 0: none
};

// Code 0 is the consumer of the coupons typed at the counter; 10 and 11 lack a
// document and a city, as real registrations sometimes do.
constexpr std::array customers{
    Customer{0, "CONSUMIDOR FINAL", "", "", "", "", "", "", "", storeCity},
    Customer{1, "JOAO DA SILVA", "", "529982247", "", "", "RUA AUGUSTA", "CONSOLACAO", "01305000", 1},
    Customer{2, "MARIA APARECIDA DOS SANTOS", "", "390533447", "", "", "RUA DA BAHIA", "CENTRO", "30160011",
             7},
    Customer{3, "JOSE CARLOS PEREIRA", "", "168995350", "", "", "RUA DO OUVIDOR", "CENTRO", "20040030", 9},
    Customer{4, "ANA PAULA OLIVEIRA", "", "714602380", "", "", "AVENIDA EPITACIO PESSOA", "TAMBAUZINHO",
             "58042000", 11},
    Customer{5, "CARLOS EDUARDO LIMA", "", "275484389", "", "", "RUA BARAO DE JAGUARA", "CENTRO", "13015001",
             2},
    Customer{6, "PADARIA PAO DOURADO LTDA", "PAO DOURADO", "", "112223330001", "110042490114",
             "RUA VOLUNTARIOS DA PATRIA", "SANTANA", "02011000", 1},
    Customer{7, "RESTAURANTE SABOR DE MINAS LTDA", "SABOR DE MINAS", "", "054321870001", "0623079040081",
             "AVENIDA AFONSO PENA", "FUNCIONARIOS", "30130001", 7},
    Customer{8, "COMERCIAL CARIOCA DE ALIMENTOS LTDA", "CARIOCA ALIMENTOS", "", "339876540001", "86543210",
             "RUA URUGUAIANA", "CENTRO", "20050091", 9},
    Customer{9, "DISTRIBUIDORA PARAIBANA LTDA", "DISTRIBUIDORA PB", "", "087654320002", "161234560",
             "RUA DUQUE DE CAXIAS", "CENTRO", "58010821", 11},
    Customer{10, "CLIENTE SEM DOCUMENTO", "", "", "", "", "RUA SEM NOME", "CENTRO", "01001000", 1},
    Customer{11, "CLIENTE SEM CIDADE", "", "631789045", "", "", "", "", "", 0},
};

void insertCustomers(Transaction& t) {
    // Missing documents are empty texts rather than nulls, so that CPFCli || CNPJCli
    // still gives the one that exists.
    const QString none = QStringLiteral("");
    // An empty base has to be tested before the check digits are computed, because checkDigit
    // reads a fixed number of digits and would run past the end of an empty text.
    for (const Customer& customer : customers) {
        const QString cpfBase = QString::fromLatin1(customer.cpfBase);
        const QString cnpjBase = QString::fromLatin1(customer.cnpjBase);
        // House number and telephone are derived from the code, and only when there is a street:
        // customer 1 gets number 117 and telephone 11999000001, while customer 11, without a
        // street, gets empty texts for both.
        insert(t, "Clientes",
               {{"CodCli", customer.code},
                {"NomeCli", customer.name},
                {"NomeFantCli", customer.tradeName},
                {"CPFCli", cpfBase.isEmpty() ? none : cpf(cpfBase)},
                {"CNPJCli", cnpjBase.isEmpty() ? none : cnpj(cnpjBase)},
                {"IECli", customer.ie},
                {"EndCli", customer.street},
                {"NumEndCli", customer.street[0] ? QString::number(100 + customer.code * 17) : none},
                {"ComplEndCli", ""},
                {"BairroCli", customer.district},
                {"CepCli", customer.postalCode},
                {"Tel1Cli", customer.street[0]
                                ? QStringLiteral("11999%1").arg(customer.code, 6, 10, QLatin1Char('0'))
                                : none},
                {"CodCidade", customer.city ? QVariant(customer.city) : QVariant()}});
    }
}

void insertUsers(Transaction& t) {
    // The pairs turn the literals into plain pointers, so names of different lengths still share
    // one element type and fit in one array.
    const std::array users{std::pair{"ADMIN", "ADMINISTRADOR"}, std::pair{"CAIXA", "OPERADOR DE CAIXA"},
                           std::pair{"VENDEDOR", "VENDEDOR DO BALCAO"}};
    // Raised before each row is written, so the first user gets code 1 and the codes follow the
    // order of the array.
    int code = 0;
    for (const auto& [login, name] : users)
        insert(t, "Usuarios",
               {{"CodUsuario", ++code}, {"Usuario", login}, {"NomeUsuario", name}, {"Senha", "NOVA"}});
}

// ------------------------------------------------------------------ commercial tables

// Rows numbered from 1 in the order of the names.
void insertNumbered(Transaction& t, const QString& table, const QString& codeColumn,
                    const QString& nameColumn, const QStringList& names) {
    // The position in the list is the code other rows use, so a new name belongs at the end;
    // putting one in the middle would shift the codes after it.
    for (int i = 0; i < names.size(); ++i)
        insert(t, table, {{codeColumn, i + 1}, {nameColumn, names[i]}});
}

void insertCommercialTables(Transaction& t) {
    // The codes follow from these lists: "DINHEIRO" is payment form 1 and "A PRAZO" is 4. The
    // configuration takes condition 1 and sale type 1 as its defaults, so the first entry of those
    // two lists must remain the cash one.
    insertNumbered(t, "PDVFormaPagto", "CodFormaPag", "DescFormaPag",
                   {"DINHEIRO", "CHEQUE", "CARTAO", "A PRAZO"});
    insertNumbered(t, "CondPag", "CodCondPag", "DesCondPag",
                   {"A VISTA", "30 DIAS", "30/60 DIAS", "30/60/90 DIAS"});
    insertNumbered(t, "TipoVenda", "CodTipoVenda", "DescTipoVenda",
                   {"VENDA A VISTA", "VENDA A PRAZO", "VENDA PARA ENTREGA"});

    // One fiscal operation. The row's own code, CodNat, is its position in the list, while cfop is
    // stored apart in CodFiscal; the two must not be confused when a document refers to a nature.
    struct Nature {
        int cfop;
        const char* description;
        int kind;
    };
    // In these rows kind is 1 for the sales and 0 for the return and the unspecified exit.
    const std::array natures{
        Nature{5102, "VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS", 1},
        Nature{5405, "VENDA DE MERCADORIA SUJEITA A SUBSTITUICAO TRIBUTARIA", 1},
        Nature{5101, "VENDA DE PRODUCAO DO ESTABELECIMENTO", 1},
        Nature{6102, "VENDA INTERESTADUAL DE MERCADORIA DE TERCEIROS", 1},
        Nature{6404, "VENDA INTERESTADUAL SUJEITA A SUBSTITUICAO TRIBUTARIA", 1},
        Nature{1202, "DEVOLUCAO DE VENDA DE MERCADORIA", 0},
        Nature{5949, "OUTRA SAIDA DE MERCADORIA NAO ESPECIFICADA", 0},
    };
    int code = 0;
    for (const Nature& nature : natures)
        insert(t, "NatOper",
               {{"CodNat", ++code},
                {"CodFiscal", nature.cfop},
                {"DesNat", nature.description},
                {"Tipo", nature.kind}});

    // The carriers have their codes written out. Their CNPJ is given as twelve digits and
    // completed by cnpj, like the customers', so that changing a base keeps the check digits
    // right.
    insert(t, "Transportadoras",
           {{"CodTrans", 1},
            {"NomeTrans", "TRANSPORTADORA RAPIDA LTDA"},
            {"CNPJTrans", cnpj("445566770001")},
            {"EndTrans", "RODOVIA ANHANGUERA KM 20"},
            {"CodCidade", 1}});
    insert(t, "Transportadoras",
           {{"CodTrans", 2},
            {"NomeTrans", "EXPRESSO MINEIRO LTDA"},
            {"CNPJTrans", cnpj("778899000001")},
            {"EndTrans", "ANEL RODOVIARIO 1500"},
            {"CodCidade", 7}});
}

// ------------------------------------------------------------------ configuration

void insertConfiguration(Transaction& t) {
    insert(t, "Config", {{"HabEstoqueF", "S"}});
    // The date is fixed rather than today's, so the row is the same on whichever day the database
    // is filled. It is also the first change date given to the products.
    insert(t, "PDVAtualizaEstoque", {{"Data", QDateTime(QDate(2025, 1, 2), QTime(0, 0))}, {"CodECF", 1}});
    // Several values point to rows written by the other helpers: CodCliente 0 is the counter
    // consumer, CodCondPagPadrao 1 is "A VISTA" and TipoVendaPadrao 1 is "VENDA A VISTA". The
    // texts passed through Cifra are stored as that function returns them, so whoever compares or
    // shows them must allow for it. The CNPJ and CPF values are bases completed with their check
    // digits here.
    insert(t, "PDVConfig",
           {{"TipoEmpresa", 1},
            {"Empresa", "MERCADINHO MIROVEX LTDA"},
            {"Endereco", "RUA DAS PALMEIRAS"},
            {"NumEnd", "1500"},
            {"ComplEnd", "LOJA 2"},
            {"Bairro", "CENTRO"},
            {"CodCidade", storeCity},
            {"CEP", "01001000"},
            {"CNPJ", cnpj("123456780001")},
            {"IE", "110042490118"},
            {"InscMun", "12345678"},
            {"Telefone", "1133224455"},
            {"Email", "contato@mercadinhomirovex.com.br"},
            {"Site", "www.mercadinhomirovex.com.br"},
            {"Responsavel", "ROBERTO ALVES"},
            {"MsgCupom", "OBRIGADO PELA PREFERENCIA"},
            {"MsgPed", "ORCAMENTO VALIDO POR 5 DIAS"},
            {"CodCliente", 0},
            {"CodCondPagPadrao", 1},
            {"TipoVendaPadrao", 1},
            {"NFSeriePadrao", "D"},
            {"NFSubSeriePadrao", "1"},
            {"AliqPIS", 0.65},
            {"AliqCOFINS", 3.0},
            {"AliqISS", 0.0},
            {"AliqCSLL", 0.0},
            {"AliqIR", 0.0},
            {"AliqSimples", 0.0},
            {"CredICMS", "N"},
            {"CredIPI", "N"},
            {"CredPIS", "N"},
            {"CredCOFINS", "N"},
            {"TEF", "N"},
            {"TipoNF", 1},
            {"SerieCertDig", ""},
            {"TipoECF", ""},
            {"VelocidadeECF", 9600},
            {"Rede", 1},
            {"CF", "N"},
            {"EmpresaECF", Cifra("MIROVEX SISTEMAS LTDA")},
            {"CNPJEmpECF", Cifra(cnpj("987654320001"))},
            {"IEEmpECF", Cifra("111222333444")},
            {"InscMunEmpECF", Cifra("98765432")},
            {"NomeSistemaECF", Cifra("MIROVEX-PDV")},
            {"VersaoECF", Cifra("3.0")},
            {"VersaoERPAFECF", Cifra("0113")},
            {"ContatoEmpECF", "SUPORTE MIROVEX"},
            {"ChavePublica", ""},
            {"ChavePrivada", ""},
            {"NomeContador", "MARCOS ANTONIO FERREIRA"},
            {"CPFContador", cpf("135792468")},
            {"CRCContador", "1SP123456O7"},
            {"CNPJContador", cnpj("246801350001")},
            {"EndContador", "RUA DOMINGOS DE MORAIS"},
            {"NumEndContador", "45"},
            {"ComplEndContador", "SALA 12"},
            {"BairroContador", "VILA MARIANA"},
            {"CEPContador", "04010100"},
            {"CodMunContador", storeCity},
            {"TelContador", "1155667788"},
            {"FaxContador", "1155667789"},
            {"EmailContador", "marcos@contabilferreira.com.br"}});
}

// ------------------------------------------------------------------ catalogue

struct Kind {
    // The description of the plain product; later rounds of the catalogue append a variant to it.
    const char* name;
    // Must be one of the codes in units. "KG" also marks goods sold by weight, which changes the
    // starting stock and the IAT flag.
    const char* unit;
    // Written to the product's CodFiscal column, which in NatOper holds a CFOP instead.
    int ncm;
    const char* tax; // the tax code sent to the printer
    // The base price, before the markup of the variant.
    money::Amount price;
    int origin; // 0 national, 1 and 2 imported
    bool ownProduction;
    // Stored in the product's InfCompl column.
    const char* section;
};

// NCMs are held as numbers, so the catalogue keeps to chapters 10 and above,
// whose codes have no leading zero.
constexpr std::array kinds{
    Kind{"ARROZ AGULHINHA TIPO 1 5KG", "UN", 10063021, "7.00", 24.90_rs, 0, false, "MERCEARIA"},
    Kind{"FARINHA DE TRIGO 1KG", "UN", 11010010, "7.00", 5.49_rs, 0, false, "MERCEARIA"},
    Kind{"FARINHA DE MANDIOCA 500G", "UN", 11062000, "II", 6.29_rs, 0, false, "MERCEARIA"},
    Kind{"FUBA MIMOSO 1KG", "UN", 11022000, "7.00", 4.19_rs, 0, false, "MERCEARIA"},
    Kind{"ACUCAR REFINADO 1KG", "UN", 17019900, "7.00", 4.79_rs, 0, false, "MERCEARIA"},
    Kind{"OLEO DE SOJA 900ML", "UN", 15079011, "7.00", 7.99_rs, 0, false, "MERCEARIA"},
    Kind{"AZEITE DE OLIVA 500ML", "UN", 15091000, "18.00", 32.90_rs, 1, false, "MERCEARIA"},
    Kind{"MACARRAO ESPAGUETE 500G", "UN", 19021900, "7.00", 4.59_rs, 0, false, "MERCEARIA"},
    Kind{"BISCOITO RECHEADO 140G", "PCT", 19053100, "18.00", 2.99_rs, 0, false, "MERCEARIA"},
    Kind{"PAO DE FORMA 500G", "PCT", 19059010, "7.00", 8.49_rs, 0, false, "PADARIA"},
    Kind{"PAO FRANCES", "KG", 19059010, "7.00", 16.90_rs, 0, true, "PADARIA"},
    Kind{"BOLO DE FUBA", "UN", 19059090, "18.00", 14.50_rs, 0, true, "PADARIA"},
    Kind{"ROSCA DE COCO", "UN", 19059090, "18.00", 11.90_rs, 0, true, "PADARIA"},
    Kind{"REFRIGERANTE COLA 2L", "UN", 22021000, "FF", 9.49_rs, 0, false, "BEBIDAS"},
    Kind{"AGUA MINERAL 500ML", "UN", 22011000, "FF", 2.29_rs, 0, false, "BEBIDAS"},
    Kind{"CERVEJA LATA 350ML", "UN", 22030000, "FF", 3.99_rs, 0, false, "BEBIDAS"},
    Kind{"VINHO TINTO 750ML", "UN", 22042100, "FF", 44.90_rs, 2, false, "BEBIDAS"},
    Kind{"SUCO DE LARANJA 1L", "UN", 20091200, "18.00", 8.99_rs, 0, false, "BEBIDAS"},
    Kind{"CHOCOLATE AO LEITE 90G", "UN", 18063210, "18.00", 6.49_rs, 0, false, "DOCES"},
    Kind{"ACHOCOLATADO EM PO 400G", "UN", 18069000, "18.00", 9.29_rs, 0, false, "DOCES"},
    Kind{"GELATINA 25G", "UN", 21069029, "18.00", 1.79_rs, 0, false, "DOCES"},
    Kind{"MOLHO DE TOMATE 340G", "UN", 21032010, "18.00", 3.49_rs, 0, false, "MERCEARIA"},
    Kind{"MAIONESE 500G", "UN", 21039011, "18.00", 10.90_rs, 0, false, "MERCEARIA"},
    Kind{"FERMENTO EM PO 100G", "UN", 21023000, "18.00", 4.99_rs, 0, false, "MERCEARIA"},
    Kind{"VINAGRE DE ALCOOL 750ML", "UN", 22090000, "18.00", 3.29_rs, 0, false, "MERCEARIA"},
    Kind{"SAL REFINADO 1KG", "UN", 25010020, "7.00", 2.79_rs, 0, false, "MERCEARIA"},
    Kind{"SARDINHA EM OLEO 125G", "UN", 16041310, "12.00", 5.99_rs, 0, false, "MERCEARIA"},
    Kind{"ATUM SOLIDO 170G", "UN", 16041410, "12.00", 11.49_rs, 0, false, "MERCEARIA"},
    Kind{"PRESUNTO COZIDO", "KG", 16024900, "7.00", 34.90_rs, 0, false, "FRIOS"},
    Kind{"LINGUICA TOSCANA", "KG", 16010000, "7.00", 22.90_rs, 0, false, "FRIOS"},
    Kind{"SABAO EM PO 1KG", "UN", 34022000, "18.00", 15.90_rs, 0, false, "LIMPEZA"},
    Kind{"DETERGENTE LIQUIDO 500ML", "UN", 34022000, "18.00", 2.49_rs, 0, false, "LIMPEZA"},
    Kind{"AGUA SANITARIA 1L", "UN", 28289011, "18.00", 3.99_rs, 0, false, "LIMPEZA"},
    Kind{"DESINFETANTE 2L", "UN", 38089419, "18.00", 9.90_rs, 0, false, "LIMPEZA"},
    Kind{"ESPONJA DE ACO 8UN", "PCT", 73239000, "18.00", 3.59_rs, 0, false, "LIMPEZA"},
    Kind{"SACO DE LIXO 50L 10UN", "PCT", 39232190, "18.00", 6.90_rs, 0, false, "LIMPEZA"},
    Kind{"SABONETE 90G", "UN", 34011190, "18.00", 2.19_rs, 0, false, "HIGIENE"},
    Kind{"CREME DENTAL 90G", "UN", 33061000, "FF", 4.49_rs, 0, false, "HIGIENE"},
    Kind{"SHAMPOO 350ML", "UN", 33051000, "FF", 16.90_rs, 0, false, "HIGIENE"},
    Kind{"PAPEL HIGIENICO 4 ROLOS", "PCT", 48181000, "12.00", 7.99_rs, 0, false, "HIGIENE"},
    Kind{"PILHA ALCALINA AA 2UN", "CX", 85061019, "FF", 12.90_rs, 2, false, "BAZAR"},
    Kind{"LAMPADA LED 9W", "UN", 85395000, "FF", 11.90_rs, 2, false, "BAZAR"},
    Kind{"VELA BRANCA 8UN", "PCT", 34060000, "18.00", 7.49_rs, 0, false, "BAZAR"},
    Kind{"FOSFORO 10 CAIXAS", "PCT", 36050000, "18.00", 3.99_rs, 0, false, "BAZAR"},
    Kind{"CARVAO VEGETAL 3KG", "UN", 44029000, "18.00", 18.90_rs, 0, false, "BAZAR"},
    Kind{"RACAO PARA CAES 1KG", "UN", 23091000, "18.00", 13.90_rs, 0, false, "PET"},
    Kind{"REVISTA SEMANAL", "UN", 49029000, "II", 14.90_rs, 0, false, "BANCA"},
    Kind{"LIVRO DE COLORIR", "UN", 49019900, "II", 19.90_rs, 0, false, "BANCA"},
    Kind{"EMBALAGEM PARA PRESENTE", "UN", 48195000, "NN", 1.50_rs, 0, false, "BAZAR"},
    Kind{"SACOLA RETORNAVEL", "UN", 42022200, "NN", 4.90_rs, 0, false, "BAZAR"},
};

// Each text starts with a space because it is joined straight to the name of the kind. The first
// is empty, so the first round of products keeps the plain names. The position also sets the
// markup, so reordering the list changes prices.
constexpr std::array variants{"",         " TRADICIONAL", " PREMIUM", " ECONOMICO",
                              " FAMILIA", " ESPECIAL",    " SELECAO", " CLASSICO"};

// Numbered from 1 when inserted, so a product's maker code must stay between 1 and the size of
// this list.
constexpr std::array makers{"ALVORADA ALIMENTOS", "BOM GOSTO",     "CAMPO VERDE",   "DOCE LAR",
                            "ESTRELA DO SUL",     "FAZENDA FELIZ", "GIRASSOL",      "HORIZONTE",
                            "IPE INDUSTRIAL",     "JANGADA",       "LIMPEZA TOTAL", "MARESIA",
                            "NOVA ERA",           "OURO FINO",     "PRIMAVERA"};

// Here the short text is itself the key that products store, unlike the makers and the commercial
// tables, which are numbered.
constexpr std::array units{std::pair{"UN", "UNIDADE"}, std::pair{"KG", "QUILOGRAMA"},
                           std::pair{"LT", "LITRO"},   std::pair{"CX", "CAIXA"},
                           std::pair{"PCT", "PACOTE"}, std::pair{"DZ", "DUZIA"}};

// The CST situation that goes with the tax code, and the ICMS rate.
std::pair<int, money::Percent> taxationOf(const QString& tax) {
    // The three letter codes carry no rate of their own, so they are matched first and go out with
    // a default Percent; they could not be read as a number.
    if (tax == QLatin1String("FF"))
        return {60, {}};
    if (tax == QLatin1String("II"))
        return {40, {}};
    if (tax == QLatin1String("NN"))
        return {41, {}};
    // What remains must be a percentage written as text, such as "7.00" or "18.00". A new letter
    // code in the catalogue needs its own case above, or it would reach this parse.
    return {0, money::Percent::parse(tax).value()};
}

// The stock a product starts with: whole units, halves for goods sold by weight,
// and none for every 25th product.
money::Quantity initialStock(int code, bool byWeight) {
    if (code % 25 == 0)
        return {};
    // Ranges from 0.5 to 39.5, so goods sold by weight show a fractional quantity. Product 11: 11
    // * 13 is 143, the remainder by 40 is 23, and the stock is 23.5.
    if (byWeight)
        return money::Quantity::whole(code * 13 % 40) + 0.5_qtd;
    // Ranges from 5 to 124. Product 1 gets 37 + 5 = 42, and product 4 gets 148 % 120 + 5 = 33. The
    // added 5 keeps these products above zero, leaving empty stock to the case at the top.
    return money::Quantity::whole(code * 37 % 120 + 5);
}

void insertCatalogueTables(Transaction& t) {
    // Units and makers are written before the products, whose rows carry their codes.
    for (const auto& [code, description] : units)
        insert(t, "Unidades", {{"CodUn", code}, {"DesUn", description}});
    insertNumbered(t, "Fabricantes", "CodFabr", "DesFabr", QStringList(makers.begin(), makers.end()));

    // Approximate taxes by NCM prefix: some chapters by their four digits, some
    // positions by six, some items by all eight.
    const std::array rates{
        std::pair{"1006", 13.45_pct},     std::pair{"1101", 13.45_pct},     std::pair{"1507", 14.98_pct},
        std::pair{"1701", 17.53_pct},     std::pair{"1902", 17.00_pct},     std::pair{"190590", 16.20_pct},
        std::pair{"190531", 29.90_pct},   std::pair{"2202", 37.95_pct},     std::pair{"22030000", 42.69_pct},
        std::pair{"22042100", 45.10_pct}, std::pair{"3402", 34.11_pct},     std::pair{"34022000", 40.00_pct},
        std::pair{"330610", 38.53_pct},   std::pair{"48181000", 31.24_pct}, std::pair{"8506", 47.82_pct}};
    // Prefixes may overlap: 34022000 matches both "3402" at 34.11 and its own full entry at 40.00.
    // Both rows are stored, so a lookup has to choose between them by the length of the prefix.
    for (const auto& [prefix, rate] : rates)
        insert(t, "ImpostoPorNCM", {{"NCM", prefix}, {"Aliquota", rate.toDouble()}});
}

// Writes products 1 to count, with the descriptions, opening stock movements and similar products
// that go with them. A count of zero writes nothing. The transaction is the caller's and is not
// committed here.
void insertProducts(Transaction& t, int count) {
    // Description texts already written, with their codes. It starts empty at each call, so
    // numbering begins at 1.
    QMap<QString, int> descriptions;
    // Also the distance between two products of the same kind. With 50 kinds, products 1, 51 and
    // 101 are the same rice under makers 1, 7 and 13; the last loop links 1 to the other two as
    // similar, or just to 51 when the count is 60.
    const int kindCount = int(kinds.size());
    for (int i = 0; i < count; ++i) {
        const int code = i + 1;
        const Kind& kind = kinds[size_t(i % kindCount)];
        // How many times the list of kinds has been used up. Index 57 is kind 7 in cycle 1, so
        // product 58 is the spaghetti in its " TRADICIONAL" variant.
        const int cycle = i / kindCount;
        const QString description = QString::fromLatin1(kind.name) +
                                    QString::fromLatin1(variants[size_t(cycle % int(variants.size()))]);
        // With 50 kinds and 8 variants the texts repeat from product 401 on. A repeated text
        // reuses the code of its first row instead of adding a second DescProd row.
        if (!descriptions.contains(description)) {
            descriptions.insert(description, int(descriptions.size()) + 1);
            insert(t, "DescProd",
                   {{"CodDescPro", descriptions.value(description)}, {"DescDescPro", description}});
        }
        // The unit is a plain C string, so it is wrapped to compare the characters; == on two
        // pointers would compare addresses.
        const bool byWeight = QLatin1String(kind.unit) == QLatin1String("KG");
        // each variant costs 15 % more than the one before; the cost is 68 % of the price
        const money::Percent markup = money::Percent::fromUnits(100 + 15 * (cycle % int(variants.size())));
        // The markup units run from 100 in cycle 0 to 205 in cycle 7 and return to 100 in cycle 8,
        // in step with the variant name, so products with the same description also have the same
        // price.
        const money::Amount price = money::product(kind.price, markup);
        const money::Amount cost = money::product(price, 0.68_pct);
        const auto [situation, rate] = taxationOf(QString::fromLatin1(kind.tax));
        // Computed once and used twice, so that the Estoque column and the opening movement agree.
        const money::Quantity stock = initialStock(code, byWeight);
        // The varied fields come from the product's number or index. Product 1 gets CodProFabr
        // 7890000000001, shelf G01-P1 and a maximum discount of 5; product 2 gets shelf G02-P2 and
        // 10. The rate goes into both PerICMS and ICMS, which must be kept equal. MargLuc sets the
        // gain against the cost, not against the price. DataAlt spreads the changes over 60 days
        // from 2 January 2025.
        insert(t, "Produtos",
               {{"CodPro", code},
                {"CodProFabr", QStringLiteral("789%1").arg(code, 10, 10, QLatin1Char('0'))},
                {"CodDescPro", descriptions.value(description)},
                {"CodFabr", (i + cycle) % int(makers.size()) + 1},
                {"CodUn", kind.unit},
                {"CodFiscal", kind.ncm},
                {"PreVenda", price.toDouble()},
                {"PreCus", cost.toDouble()},
                {"MargLuc", money::proportion(money::Amount::whole(100), price - cost, cost).toDouble()},
                {"DescontoMaximo", code % 2 ? 5.0 : 10.0},
                {"Estoque", stock.toDouble()},
                {"Reserva", 0.0},
                {"Local", QStringLiteral("G%1-P%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 5 + 1)},
                {"SitTribut", kind.tax},
                {"Origem", kind.origin},
                {"Tributacao", situation},
                {"PerICMS", rate.toDouble()},
                {"ICMS", rate.toDouble()},
                {"PerIPI", 0.0},
                {"MVA", 0.0},
                {"BaseICMSRed", 0.0},
                {"IAT", byWeight ? "1" : "0"},
                {"ProdPropria", kind.ownProduction ? "0" : "1"},
                {"InfCompl", kind.section},
                {"ObsFiscal", ""},
                {"DataAlt", QDate(2025, 1, 2).addDays(i % 60)}});
        // Gives the starting stock a movement to account for it. Products without stock, such as
        // 25 and 50, get none, so no movement of zero is written. The markers here have their own
        // names, so the statement is written out instead of going through insert.
        if (!stock.isZero())
            t.execute(QStringLiteral("INSERT INTO ProdutosMov2 (CodPro, Tipo, QtdMov, Historico) "
                                     "VALUES (:pCodPro, :pTipo, :pQtdMov, :pHistorico)"),
                      {{"pCodPro", code},
                       {"pTipo", 1},
                       {"pQtdMov", stock.toDouble()},
                       {"pHistorico", "ESTOQUE INICIAL"}});
    }

    // The first kinds are also sold under two other makers: similar products.
    for (int code = 1; code <= qMin(6, count); ++code)
        for (int similar = code + kindCount; similar <= qMin(count, code + 2 * kindCount);
             similar += kindCount)
            insert(t, "Similares", {{"CodPro", code}, {"CodSim", similar}});
}

} // namespace

void DemoStore::populate(Connection& connection, const Options& options) {
    // Rolls back on destruction unless committed, so an exception from one of the steps below
    // undoes the earlier ones too. The codes are fixed, so the tables are expected not to hold
    // these rows yet.
    Transaction transaction = connection.transaction();
    insertCities(transaction);
    insertCustomers(transaction);
    insertUsers(transaction);
    insertCommercialTables(transaction);
    insertConfiguration(transaction);
    insertCatalogueTables(transaction);
    // Has to come after the catalogue tables, and before any demo document that sells one of these
    // products.
    insertProducts(transaction, options.products);
    insertDemoDavs(transaction);
    insertDemoPreVendas(transaction);
    insertDemoNotasManuais(transaction);
    DemoStoreVendasDoMes::insere(transaction);
    // Makes the rows of all the steps visible to other connections at once; until here they see
    // none of the shop.
    transaction.commit();
}

} // namespace mirovex::db
