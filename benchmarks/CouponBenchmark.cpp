// Times the sale on the embedded demo store with the virtual fiscal printer, through
// the sale service alone and through the coupon screen: saving one item (the service's
// vendeItem; F6, from the click to the item stored and registered) and closing a coupon
// of three items (the service's fecha; from the click on "&Fechar" once the payments
// are typed to the coupon closed on the printer, and, for information, the whole F8
// with showing the payment dialog). Each is set beside the raw cost of the program's
// own statements (the product's lock, INSERTs and UPDATEs) run with one commit on the
// same database; F6 also reads the product's ledger balance first (the stock check of a
// store that controls stock), so the window's raw statements do too. The raw statements
// run twice: prepared at each run, as a program that keeps no statement prepared runs
// them, for information, and kept prepared, as the connection keeps the program's (the
// goal's measure: at most 1.5x). The virtual printer's own time (its commands and
// queries; it writes its memory file at every command) is measured apart: the program's
// cost is the rest. Last, F6 pressed as a key on a coupon of 200 items, from the key to the
// screen drawn again (goal: the program's part within one frame, 16 ms); "--f6 N" runs
// that part alone, on a coupon of N items.

#include "coupon/VendaCupom.h"
#include "coupon/ui/TfrmCupomFiscal.h"
#include "coupon/ui/TfrmPagamentoCupom.h"
#include "database/Connection.h"
#include "platform/Money.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "registration/ModalDriver.h"
#include "registration/ui/TfrmPesquisaProduto.h"
#include "shell/Scrambling.h"
#include "support/EstacaoDeTeste.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

constexpr int itensMedidos = 100;
// F6 as a key on a long coupon: the last items of one of this many.
constexpr int itensCupomLongo = 200;
constexpr int teclasMedidas = 50;
constexpr double umQuadroMs = 16.0;
constexpr int cuponsMedidos = 60;
constexpr double metaVezes = 1.5;
// Products of the demo store with stock: arroz, refrigerante, água.
constexpr int produtos[] = {1, 14, 15};
// Other products, written by the raw statements.
constexpr int produtosBrutos[] = {2, 3, 4};

double mediana(std::vector<double> tempos) {
    std::sort(tempos.begin(), tempos.end());
    return tempos.at(tempos.size() / 2);
}

// The virtual printer, keeping the time its commands take.
class ImpressoraCronometrada : public VirtualFiscalPrinter {
public:
    using VirtualFiscalPrinter::VirtualFiscalPrinter;

    double ms = 0;

    template <typename Consulta> std::invoke_result_t<Consulta> medeValor(Consulta consulta) {
        std::invoke_result_t<Consulta> valor{};
        mede([&] { valor = consulta(); });
        return valor;
    }

    void VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                   money::Quantity qtd, money::Amount valorUnitario, money::Amount valorDesconto,
                   const QString& unidade, const QString& tipoDescontoAcrescimo,
                   const QString& descontoAcrescimo, int codDepartamento) override {
        mede([&] {
            VirtualFiscalPrinter::VendeItem(codigo, descricao, aliquota, qtd, valorUnitario, valorDesconto,
                                            unidade, tipoDescontoAcrescimo, descontoAcrescimo,
                                            codDepartamento);
        });
    }
    void SubtotalizaCupom(money::Amount descontoAcrescimo, const QString& mensagemRodape) override {
        mede([&] { VirtualFiscalPrinter::SubtotalizaCupom(descontoAcrescimo, mensagemRodape); });
    }
    void EfetuaPagamento(const QString& codFormaPagto, money::Amount valor, const QString& observacao,
                         bool imprimeVinculado) override {
        mede([&] {
            VirtualFiscalPrinter::EfetuaPagamento(codFormaPagto, valor, observacao, imprimeVinculado);
        });
    }
    void FechaCupom(const QString& observacao) override {
        mede([&] { VirtualFiscalPrinter::FechaCupom(observacao); });
    }
    void AbreGaveta() override {
        mede([&] { VirtualFiscalPrinter::AbreGaveta(); });
    }
    // What the program asks the printer
    bool EmLinha(int segundos) override {
        return medeValor([&] { return VirtualFiscalPrinter::EmLinha(segundos); });
    }
    money::Amount GrandeTotal() override {
        return medeValor([&] { return VirtualFiscalPrinter::GrandeTotal(); });
    }
    money::Amount Subtotal() override {
        return medeValor([&] { return VirtualFiscalPrinter::Subtotal(); });
    }
    int NumCupom() override {
        return medeValor([&] { return VirtualFiscalPrinter::NumCupom(); });
    }
    int NumCCF() override {
        return medeValor([&] { return VirtualFiscalPrinter::NumCCF(); });
    }
    int NumGNF() override {
        return medeValor([&] { return VirtualFiscalPrinter::NumGNF(); });
    }
    std::optional<FormaPagamentoECF> AchaFPGDescricao(const QString& descricao) override {
        return medeValor([&] { return VirtualFiscalPrinter::AchaFPGDescricao(descricao); });
    }

private:
    void mede(const std::function<void()>& comando) {
        QElapsedTimer relogio;
        relogio.start();
        comando();
        ms += relogio.nsecsElapsed() / 1e6;
    }
};

struct Medida {
    std::vector<double> programa; // the screen, printer included
    std::vector<double> impressora;
    std::vector<double> bruto;        // the raw statements prepared at each run
    std::vector<double> brutoMantido; // the raw statements kept prepared

    // A measure with a goal says whether it meets it; the others are information.
    void imprime(const char* operacao, bool comMeta = true) const {
        const double total = mediana(programa);
        const double ecf = mediana(impressora);
        const double proprio = total - ecf;
        const double sql = mediana(bruto);
        const double sqlMantido = mediana(brutoMantido);
        const char* veredito = !comMeta                            ? "(information)"
                               : proprio / sqlMantido <= metaVezes ? "ok"
                                                                   : "ABOVE GOAL";
        std::printf("%-34s %8.2f %8.2f %8.2f %8.2f %6.2fx %8.2f %6.2fx %s\n", operacao, total, ecf, proprio,
                    sql, proprio / sql, sqlMantido, proprio / sqlMantido, veredito);
    }
};

// The coupon screen of the demo workstation, with the virtual printer timed.
class Bancada {
public:
    Bancada() {
        estacao.rotinas.reset();
        estacao.impressora->Desativar();
        const QDir pasta(estacao.pasta());
        auto impressora = std::make_unique<ImpressoraCronometrada>(
            estacao.system.clock, pasta.filePath("ecf-memoria.json"), pasta.filePath("bobina.txt"));
        cronometrada = impressora.get();
        estacao.impressora = std::move(impressora);
        estacao.impressora->Ativar();
        estacao.rotinas = std::make_unique<RotinasECF>(estacao.context, *estacao.impressora);
        estacao.session.MD5Relacao = QStringLiteral("5F4DCC3B5AA765D61D8327DEB882CF99");

        configuracao = {{QStringLiteral("NOMECLI"), QStringLiteral("CONSUMIDOR FINAL")},
                        {QStringLiteral("CODCLIENTE"), 0},
                        {QStringLiteral("CF"), QStringLiteral("S")},
                        {QStringLiteral("UF"), QStringLiteral("MG")},
                        {QStringLiteral("CNPJ"), QStringLiteral("12345678000195")},
                        {QStringLiteral("IE"), QStringLiteral("110042490118")},
                        {QStringLiteral("DATA"), estacao.system.clock.now()}};
        LigacoesCupomFiscal ligacoes;
        ligacoes.configuracao = [this](const QString& campo) { return configuracao.value(campo.toUpper()); };
        tela = std::make_unique<TfrmCupomFiscal>(estacao.context, *estacao.rotinas, ligacoes);
        tela->show();
        servico = std::make_unique<VendaCupom>(estacao.context, *estacao.rotinas, ligacoes.configuracao);
    }

    ~Bancada() {
        servico.reset();
        tela.reset();
        estacao.rotinas.reset();
    }

    void abreCupom() {
        estacao.system.messages.answer(true);
        tela->btnNovoCupom->click();
    }

    // F3 with the product picked in the search; the item waits for F6.
    void incluiItem(int codPro) {
        ModalDriver pesquisa([codPro](QWidget* janela) {
            auto* busca = qobject_cast<registration::TfrmPesquisaProduto*>(janela);
            busca->edtCodPro->setFocus();
            busca->edtCodPro->setText(QString::number(codPro));
            for (int vez = 0; vez < 2; ++vez)
                pressKey(busca->focusWidget() ? busca->focusWidget() : busca, Qt::Key_Return);
        });
        tela->btnIncluirItem->click();
    }

    // F6, timed.
    void salvaItem(Medida& medida) {
        aguardaTecla();
        cronometrada->ms = 0;
        QElapsedTimer relogio;
        relogio.start();
        tela->btnSalvarItem->click();
        medida.programa.push_back(relogio.nsecsElapsed() / 1e6);
        medida.impressora.push_back(cronometrada->ms);
    }

    // F6 pressed as a key, until the screen is drawn again: the key, the item saved and
    // shown, and what the event loop does before the next key (layout, repaint).
    // `desenho` gets the part after the key was handled: the screen drawn again.
    void teclaF6(Medida& medida, std::vector<double>& desenho) {
        aguardaTecla();
        cronometrada->ms = 0;
        QElapsedTimer relogio;
        relogio.start();
        pressKey(tela->focusWidget() ? tela->focusWidget() : tela.get(), Qt::Key_F6);
        const qint64 tratada = relogio.nsecsElapsed();
        QApplication::processEvents();
        medida.programa.push_back(relogio.nsecsElapsed() / 1e6);
        desenho.push_back((relogio.nsecsElapsed() - tratada) / 1e6);
        medida.impressora.push_back(cronometrada->ms);
    }

    // F8 paid with a cheque of 10,00 and the rest in cash, timed whole and from the
    // click on "&Fechar" (what the operator waits for once the payments are typed).
    void fechaCupom(Medida& inteiro, Medida& aposDialogo) {
        estacao.system.messages.answer(true);
        const double total = tela->venda().cabecalho().total().toDouble();
        QElapsedTimer desdeFechar;
        double impressoraAntesDeFechar = 0;
        aguardaTecla();
        ModalDriver dialogo([this, total, &desdeFechar, &impressoraAntesDeFechar](QWidget* janela) {
            auto* pagamento = qobject_cast<TfrmPagamentoCupom*>(janela);
            for (const auto& [caixa, valor] : {std::pair{RegrasPagamento::Cheque, 10.0},
                                               std::pair{RegrasPagamento::Dinheiro, total - 10.0}}) {
                pagamento->caixa(caixa)->setText(money::format(valor));
                pagamento->edtDinheiroExit(caixa);
            }
            auto* fechar = pagamento->findChild<QPushButton*>(QStringLiteral("btnFechar"));
            impressoraAntesDeFechar = cronometrada->ms;
            desdeFechar.start();
            if (fechar->isEnabled())
                fechar->click();
            else
                pagamento->done(QDialog::Rejected);
        });
        cronometrada->ms = 0;
        QElapsedTimer relogio;
        relogio.start();
        tela->btnFecharCupom->click();
        inteiro.programa.push_back(relogio.nsecsElapsed() / 1e6);
        aposDialogo.programa.push_back(desdeFechar.nsecsElapsed() / 1e6);
        inteiro.impressora.push_back(cronometrada->ms);
        aposDialogo.impressora.push_back(cronometrada->ms - impressoraAntesDeFechar);
    }

    // The service alone: a coupon opened, an item sold, the coupon paid and closed.
    void abreCupomServico() { servico->abre(servico->novoCabecalho()); }

    void vendeItemServico(int codPro, Medida& medida) {
        const ItemCupom item = *servico->itemDoProduto(codPro);
        cronometrada->ms = 0;
        QElapsedTimer relogio;
        relogio.start();
        servico->vendeItem(item);
        medida.programa.push_back(relogio.nsecsElapsed() / 1e6);
        medida.impressora.push_back(cronometrada->ms);
    }

    void fechaCupomServico(Medida& medida) {
        cronometrada->ms = 0;
        QElapsedTimer relogio;
        relogio.start();
        const money::Amount cheque = money::Amount::whole(10);
        servico->paga(MeioPagamento::Cheque, cheque);
        servico->paga(MeioPagamento::Dinheiro, servico->cabecalho().total() - cheque);
        servico->fecha({QStringLiteral("CONSUMIDOR FINAL"), {}, {}, {}});
        medida.programa.push_back(relogio.nsecsElapsed() / 1e6);
        medida.impressora.push_back(cronometrada->ms);
    }

    db::Connection& conexao() { return estacao.db.connection(); }
    // A second connection to the same database that keeps no statement prepared.
    db::Connection& semPreparo() { return *semPreparo_; }

    // The screen as the operator's next key finds it: what earlier actions left for
    // the event loop (repaints, layouts) is done.
    static void aguardaTecla() { QApplication::processEvents(); }

    // The database writes every commit through to the disk, as the store's does: the
    // program's steps and the raw statements both pay for it.
    EstacaoDeTeste estacao{TestDatabase::Writes::Forced};
    ImpressoraCronometrada* cronometrada = nullptr;
    QVariantMap configuracao;
    std::unique_ptr<TfrmCupomFiscal> tela;
    std::unique_ptr<VendaCupom> servico;

private:
    std::unique_ptr<db::Connection> semPreparo_ = [this] {
        db::ConnectionSettings ajustes = estacao.db.settings();
        ajustes.statementsKeptPrepared = 0;
        return db::Connection::open(ajustes);
    }();
};

// A coupon row for the raw statements to write to.
int novoCupomBruto(db::Connection& conexao) {
    const int codCupom =
        conexao.scalar(QStringLiteral("Select Gen_ID(Gen_CupomFiscal, 1) From RDB$DATABASE")).toInt();
    conexao.execute(
        QStringLiteral("INSERT INTO PDVCUPOMFISCAL (CODCUPOM, CODCLIENTE, VALITENS, DESCONTO, ACRESCIMO, "
                       "TOTAL, STATUS) VALUES (:c, 0, 0, 0, 0, 0, 'O')"),
        {{QStringLiteral("c"), codCupom}});
    return codCupom;
}

// What F6 writes, in the program's own statements: the header's new value, the item
// line, the ledger row, the grand total, the stock movement and the product's stock;
// with the balance, the ledger balance read first as the window's stock check does.
double itemBruto(db::Connection& conexao, int codCupom, int item, int codPro, bool comSaldo = false) {
    QElapsedTimer relogio;
    relogio.start();
    if (comSaldo)
        conexao.scalar(
            QStringLiteral("Select QtdAtual From ProdutosMov2 Where CodPro = :pCodProduto And CodMov = "
                           "(Select Max(CodMov) From ProdutosMov2 Where CodPro = :pCodProduto)"),
            {{QStringLiteral("pCodProduto"), codPro}});
    db::Transaction t = conexao.transaction();
    t.scalar(QStringLiteral("Select CodPro From Produtos Where CodPro = :pCodPro With Lock"),
             {{QStringLiteral("pCodPro"), codPro}});
    t.execute(QStringLiteral("UPDATE PDVCUPOMFISCAL SET VALITENS = :V0, TOTAL = :V1 WHERE CODCUPOM = :K0"),
              {{QStringLiteral("V0"), 10.0 * item},
               {QStringLiteral("V1"), 10.0 * item},
               {QStringLiteral("K0"), codCupom}});
    t.execute(QStringLiteral(
                  "INSERT INTO PDVCUPOMFISCALITENS (CODCUPOM, CODPRO, ITEM, ORDEM, QTD, PRECOINF, PREVENDA, "
                  "DESCONTO, TOTALITEM, PRECUS, CANCELADO, CODSITTRIB, PERCICMS) "
                  "VALUES (:CODCUPOM, :CODPRO, :ITEM, :ORDEM, :QTD, :PRECOINF, :PREVENDA, :DESCONTO, "
                  ":TOTALITEM, :PRECUS, :CANCELADO, :CODSITTRIB, :PERCICMS)"),
              {{QStringLiteral("CODCUPOM"), codCupom},
               {QStringLiteral("CODPRO"), codPro},
               {QStringLiteral("ITEM"), item},
               {QStringLiteral("ORDEM"), item},
               {QStringLiteral("QTD"), 1.0},
               {QStringLiteral("PRECOINF"), 10.0},
               {QStringLiteral("PREVENDA"), 10.0},
               {QStringLiteral("DESCONTO"), 0.0},
               {QStringLiteral("TOTALITEM"), 10.0},
               {QStringLiteral("PRECUS"), 6.8},
               {QStringLiteral("CANCELADO"), "N"},
               {QStringLiteral("CODSITTRIB"), "000"},
               {QStringLiteral("PERCICMS"), 7.0}});
    t.execute(QStringLiteral("Insert Into ProdutosMov2 (CodPro, Tipo, QtdMov, Historico) "
                             "Values (:pCodPro, :pTipo, :pQtdMov, :pHistorico)"),
              {{QStringLiteral("pCodPro"), codPro},
               {QStringLiteral("pTipo"), 2},
               {QStringLiteral("pQtdMov"), -1.0},
               {QStringLiteral("pHistorico"), QStringLiteral("CUPOM FISCAL-COO 1")}});
    t.execute(
        QStringLiteral("Update PDVConfigEcf Set GrandeTotal = :pGrandeTotal Where NomeComp = :pNomeComp"),
        {{QStringLiteral("pGrandeTotal"), Cifra(QStringLiteral("123,45"))},
         {QStringLiteral("pNomeComp"), Cifra(QStringLiteral("CAIXA01"))}});
    t.execute(EstoqueCupom::InsereMovimentoProduto,
              {{QStringLiteral("pCodPro"), codPro},
               {QStringLiteral("pData"), QDate(2026, 12, 15)},
               {QStringLiteral("pHistorico"), QStringLiteral("EMISSAO CUPOM 1")},
               {QStringLiteral("pQtdMov"), -1.0},
               {QStringLiteral("pUsuario"), QStringLiteral("CAIXA")},
               {QStringLiteral("pTerminal"), QString()},
               {QStringLiteral("pReservaMov"), 0.0}});
    t.execute(QStringLiteral("Update Produtos Set Estoque = Estoque + :pQtd Where CodPro = :pCodPro"),
              {{QStringLiteral("pQtd"), -1.0}, {QStringLiteral("pCodPro"), codPro}});
    t.commit();
    return relogio.nsecsElapsed() / 1e6;
}

// What F8 writes, in the program's own statements: the paid header, two payment rows, the stock of the three
// items and the grand total.
double fechamentoBruto(db::Connection& conexao, int codCupom) {
    QElapsedTimer relogio;
    relogio.start();
    db::Transaction t = conexao.transaction();
    t.execute(QStringLiteral(
                  "UPDATE PDVCUPOMFISCAL SET STATUS = :V0, VALITENS = :V1, TOTAL = :V2 WHERE CODCUPOM = :K0"),
              {{QStringLiteral("V0"), QStringLiteral("P")},
               {QStringLiteral("V1"), 36.68},
               {QStringLiteral("V2"), 36.68},
               {QStringLiteral("K0"), codCupom}});
    for (const auto& [codigo, valor] : {std::pair{1, 40.0}, std::pair{2, 10.0}})
        t.execute(
            QStringLiteral("INSERT INTO PDVCUPOMFISCALFP (CODFORMAPAG, CODCUPOM, VALOR, CHAVE, SERIE, COO, "
                           "GNF, CCF) VALUES (:CODFORMAPAG, :CODCUPOM, :VALOR, :CHAVE, :SERIE, :COO, :GNF, "
                           ":CCF)"),
            {{QStringLiteral("CODFORMAPAG"), codigo},
             {QStringLiteral("CODCUPOM"), codCupom},
             {QStringLiteral("VALOR"), valor},
             {QStringLiteral("CHAVE"), QVariant()},
             {QStringLiteral("SERIE"), QStringLiteral("MV000000000000000001")},
             {QStringLiteral("COO"), 1},
             {QStringLiteral("GNF"), 0},
             {QStringLiteral("CCF"), 1}});
    for (const int codPro : produtosBrutos)
        t.execute(QStringLiteral("Update Produtos Set Estoque = Estoque - :pQtde Where CodPro = :pCodPro"),
                  {{QStringLiteral("pQtde"), 1.0}, {QStringLiteral("pCodPro"), codPro}});
    t.execute(
        QStringLiteral("Update PDVConfigEcf Set GrandeTotal = :pGrandeTotal Where NomeComp = :pNomeComp"),
        {{QStringLiteral("pGrandeTotal"), Cifra(QStringLiteral("123,45"))},
         {QStringLiteral("pNomeComp"), Cifra(QStringLiteral("CAIXA01"))}});
    t.commit();
    return relogio.nsecsElapsed() / 1e6;
}

// One measure of the program beside its raw statements, run on the connection that
// prepares them at each run and on the one that keeps them prepared (`vez` 0 and 1).
// The raw statements go first on every other measure, so that neither side is always
// the one warmed by the other.
void medeAoLado(int i, Medida& medida, Bancada& bancada,
                const std::function<double(db::Connection& conexao, int vez)>& brutas,
                const std::function<void()>& programa) {
    const auto roda = [&] {
        medida.bruto.push_back(brutas(bancada.semPreparo(), 0));
        medida.brutoMantido.push_back(brutas(bancada.conexao(), 1));
    };
    if (i % 2 == 1)
        roda();
    programa();
    if (i % 2 == 0)
        roda();
}

// F6 pressed as a key over the last items of a coupon of `itens` items; prints the
// median from the key to the screen drawn again.
void teclaF6NoCupomLongo(Bancada& bancada, int itens) {
    Medida teclaF6;
    Medida descartada;
    std::vector<double> desenho;
    const int medidas = std::min(teclasMedidas, itens);
    bancada.abreCupom();
    for (int i = 0; i < itens; ++i) {
        bancada.incluiItem(produtos[i % 3]);
        if (i < itens - medidas)
            bancada.salvaItem(descartada);
        else
            bancada.teclaF6(teclaF6, desenho);
    }
    bancada.fechaCupom(descartada, descartada);
    // The printer is a device of its own: a real one takes longer than a frame to print a
    // line, whatever the program does. The goal is the program's part: the key, the item
    // stored and the screen drawn again, without the printer's own time.
    std::vector<double> semImpressora;
    for (std::size_t i = 0; i < teclaF6.programa.size(); ++i)
        semImpressora.push_back(teclaF6.programa[i] - teclaF6.impressora[i]);
    const double teclaMediana = mediana(teclaF6.programa);
    const double programaMediana = mediana(semImpressora);
    const double programaMaximo = *std::max_element(semImpressora.begin(), semImpressora.end());
    std::printf(
        "F6 key to screen, items %d-%d of a %d-item coupon: median %.2f ms (printer %.2f, screen "
        "drawn %.2f); without the printer median %.2f ms, max %.2f ms; goal one frame (%.0f ms): %s\n",
        itens - medidas + 1, itens, itens, teclaMediana, mediana(teclaF6.impressora), mediana(desenho),
        programaMediana, programaMaximo, umQuadroMs, programaMediana <= umQuadroMs ? "ok" : "ABOVE GOAL");
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);

    Bancada bancada;
    // Enough stock, in the products and in the ledger, for every item sold.
    bancada.conexao().execute(
        QStringLiteral("Update Produtos Set Estoque = 100000 Where CodPro In (1, 14, 15)"));
    for (const int codPro : produtos)
        bancada.conexao().execute(QStringLiteral("Insert Into ProdutosMov2 (CodPro, Tipo, QtdMov, Historico) "
                                                 "Values (:p, 1, 100000, 'ESTOQUE PARA O TESTE')"),
                                  {{QStringLiteral("p"), codPro}});
    // "--f6 N": only F6 on a coupon of N items, as a profiler runs it:
    // valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*Bancada::teclaF6*'
    const QStringList argumentos = QApplication::arguments();
    if (const qsizetype f6 = argumentos.indexOf(QStringLiteral("--f6"));
        f6 >= 0 && f6 + 1 < argumentos.size()) {
        teclaF6NoCupomLongo(bancada, argumentos.at(f6 + 1).toInt());
        return 0;
    }
    Medida salvarItem;
    Medida fecharCupom;
    Medida fecharAposDialogo;
    Medida salvarItemServico;
    Medida fecharCupomServico;

    // The service alone, each measure beside its raw statements as below.
    const int cupomServico = novoCupomBruto(bancada.conexao());
    bancada.abreCupomServico();
    for (int i = 0; i < itensMedidos; ++i) {
        medeAoLado(
            i, salvarItemServico, bancada,
            [&](db::Connection& c, int vez) {
                return itemBruto(c, cupomServico, vez * itensMedidos + i + 1, produtosBrutos[i % 3]);
            },
            [&] { bancada.vendeItemServico(produtos[i % 3], salvarItemServico); });
    }
    {
        Medida descartada;
        bancada.fechaCupomServico(descartada);
    }
    for (int i = 0; i < cuponsMedidos; ++i) {
        Medida descartada;
        bancada.abreCupomServico();
        for (const int codPro : produtos)
            bancada.vendeItemServico(codPro, descartada);
        medeAoLado(
            i, fecharCupomServico, bancada,
            [&](db::Connection& c, int) { return fechamentoBruto(c, novoCupomBruto(bancada.conexao())); },
            [&] { bancada.fechaCupomServico(fecharCupomServico); });
    }

    // The raw statements run beside each measure of the screen, so both meet the same
    // conditions (caches, the database's size) rather than the raw ones running in a
    // loop of their own. They write to products of their own.
    const int cupomItens = novoCupomBruto(bancada.conexao());
    bancada.abreCupom();
    for (int i = 0; i < itensMedidos; ++i) {
        bancada.incluiItem(produtos[i % 3]);
        medeAoLado(
            i, salvarItem, bancada,
            [&](db::Connection& c, int vez) {
                return itemBruto(c, cupomItens, vez * itensMedidos + i + 1, produtosBrutos[i % 3], true);
            },
            [&] { bancada.salvaItem(salvarItem); });
    }
    Medida descartada;
    bancada.fechaCupom(descartada, descartada);

    // Closing: coupons of three items.
    for (int i = 0; i < cuponsMedidos; ++i) {
        bancada.abreCupom();
        for (const int codPro : produtos) {
            bancada.incluiItem(codPro);
            bancada.salvaItem(descartada);
        }
        medeAoLado(
            i, fecharCupom, bancada,
            [&](db::Connection& c, int) { return fechamentoBruto(c, novoCupomBruto(bancada.conexao())); },
            [&] { bancada.fechaCupom(fecharCupom, fecharAposDialogo); });
    }
    fecharAposDialogo.bruto = fecharCupom.bruto;
    fecharAposDialogo.brutoMantido = fecharCupom.brutoMantido;

    const int pendentes = bancada.estacao.system.messages.pendingAnswers();
    const QStringList mostradas = bancada.estacao.system.messages.texts().filter(QStringLiteral("!"));
    std::printf("medians in ms over %d items and %d coupons; program = measured minus the virtual printer\n",
                itensMedidos, cuponsMedidos);
    std::printf("%-34s %8s %8s %8s %17s %17s\n", "", "", "", "", "raw SQL prepared", "raw SQL kept");
    std::printf("%-34s %8s %8s %8s %8s %7s %8s %7s\n", "operation", "measured", "printer", "program",
                "each run", "ratio", "prepared", "ratio");
    salvarItemServico.imprime("service: save one item");
    fecharCupomServico.imprime("service: close 3 items");
    salvarItem.imprime("window: save one item (F6)");
    fecharAposDialogo.imprime("window: close 3 items (\"&Fechar\")");
    fecharCupom.imprime("window: whole F8 with the dialog", false);
    teclaF6NoCupomLongo(bancada, itensCupomLongo);
    if (pendentes != 0 || !mostradas.isEmpty())
        std::printf("unexpected: %d answers left, messages: %s\n", pendentes,
                    qPrintable(mostradas.join(" / ")));
    return 0;
}
