// The coupon window and the headless driver close coupons through the same sale flow:
// one table of closings, each run through the window (F4, an item, F8 and the closing
// dialog) and through mirovex-venda (abre, item, paga, fecha), refused or accepted
// alike, with the same first refusal.
#include "coupon/CupomFiscalFixture.h"
#include "coupon/ui/TfrmPagamentoCupom.h"
#include "database/StoreConfiguration.h"
#include "support/LojaDemoDeVenda.h"
#include "support/ProgramasConstruidos.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace mirovex::testing {
namespace {

constexpr int arroz = 1; // 24,90

struct Pagamento {
    RegrasPagamento::Caixa caixa;
    const char* meio; // as the driver names it
    const char* valor;
};

struct Caso {
    const char* descricao;
    int clientePadrao;          // PDVConfig.CodCliente
    const char* nomeConsumidor; // client 0's registered name
    const char* cpf;            // typed in the dialog, given to "abre"
    std::vector<Pagamento> pagamentos;
    const char* recusa; // the first refusal; none: the coupon closes
};

const Caso casos[] = {
    {"the default consumer paying cash with change",
     0,
     "CONSUMIDOR FINAL",
     "",
     {{RegrasPagamento::Dinheiro, "dinheiro", "30"}},
     nullptr},
    {"a registered default client without CPF or CNPJ",
     10,
     "CONSUMIDOR FINAL",
     "",
     {{RegrasPagamento::Dinheiro, "dinheiro", "30"}},
     "Cliente não possui CPF/CNPJ cadastrado!"},
    {"a registered default client with a CPF",
     1,
     "CONSUMIDOR FINAL",
     "",
     {{RegrasPagamento::Dinheiro, "dinheiro", "30"}},
     nullptr},
    {"a named consumer without a document",
     0,
     "BALCAO",
     "",
     {{RegrasPagamento::Dinheiro, "dinheiro", "30"}},
     "CPF ou CNPJ do cliente deve ser informado!"},
    {"a named consumer with a CPF",
     0,
     "BALCAO",
     "52998224725",
     {{RegrasPagamento::Dinheiro, "dinheiro", "30"}},
     nullptr},
    {"change with a card payment",
     0,
     "CONSUMIDOR FINAL",
     "",
     {{RegrasPagamento::Dinheiro, "dinheiro", "5"}, {RegrasPagamento::Cartao, "cartao", "24,90"}},
     "Não é permitido troco quando houver pagamento em cartão!"},
    {"a cheque above the total",
     0,
     "CONSUMIDOR FINAL",
     "",
     {{RegrasPagamento::Cheque, "cheque", "25"}},
     "Valor em cheque não pode ser maior que valor do cupom fiscal!"},
};

// The store as the case wants it: its default client and the name of client 0.
void preparaLoja(db::Connection& conexao, const Caso& caso) {
    conexao.execute(QStringLiteral("Update PDVConfig Set CodCliente = :p"),
                    {{QStringLiteral("p"), caso.clientePadrao}});
    conexao.execute(QStringLiteral("Update Clientes Set NomeCli = :p Where CodCli = 0"),
                    {{QStringLiteral("p"), QString::fromUtf8(caso.nomeConsumidor)}});
}

QString statusDoUltimoCupom(db::Connection& conexao) {
    return conexao.scalar(QStringLiteral("Select First 1 Status From PDVCupomFiscal Order By CodCupom Desc"))
        .toString();
}

struct Desfecho {
    QString recusa; // empty: closed
    QString status; // of the last coupon
};

// The window on a demo store of its own, with the store's configuration read from its
// database as the main window reads it.
class Janela : public CupomFiscalTest {
public:
    void TestBody() override {}

    Desfecho fecha(const Caso& caso) {
        preparaLoja(banco.connection(), caso);
        StoreConfiguration loja;
        loja.open(banco.connection());
        for (const char* campo : {"NomeCli", "CodCliente", "CF", "UF", "CNPJ", "IE", "Data"})
            configuracao.insert(QString::fromLatin1(campo).toUpper(), loja.value(QString::fromLatin1(campo)));
        abreTela();
        abreCupom();
        vendeItem(arroz);
        sistema.messages.answer(true); // "Deseja fechar o cupom?"
        ModalDriver dialogo([&caso](QWidget* janela) {
            auto* pagamento = qobject_cast<TfrmPagamentoCupom*>(janela);
            if (*caso.cpf) {
                auto* cpf = pagamento->findChild<QLineEdit*>(QStringLiteral("edtCPF"));
                cpf->setText(QString::fromLatin1(caso.cpf));
                pagamento->edtCPFExit();
            }
            for (const Pagamento& pago : caso.pagamentos) {
                pagamento->caixa(pago.caixa)->setText(QString::fromLatin1(pago.valor));
                pagamento->edtDinheiroExit(pago.caixa);
            }
            auto* fechar = pagamento->findChild<QPushButton*>(QStringLiteral("btnFechar"));
            if (fechar->isEnabled())
                fechar->click();
            else
                pagamento->done(QDialog::Rejected);
        });
        ativaTela();
        tecla(Qt::Key_F8);
        Desfecho desfecho;
        for (const ScriptedMessageService::Shown& mostrada : sistema.messages.shown()) {
            if (mostrada.kind == MessageKind::Warning || mostrada.kind == MessageKind::Error) {
                desfecho.recusa = mostrada.text;
                break;
            }
        }
        desfecho.status = statusDoUltimoCupom(banco.connection());
        return desfecho;
    }
};

class FluxoCupomTest : public LojaDemoDeVenda {
protected:
    // The case's script on the demo folder; a refused one leaves its coupon open for
    // the next start to cancel.
    Desfecho vende(const Caso& caso) {
        // the embedded database is the program's alone while it runs
        preparaLoja(*banco(), caso);
        QString comandos =
            QStringLiteral("abre %1\nitem %2 1\n").arg(QString::fromLatin1(caso.cpf)).arg(arroz);
        for (const Pagamento& pago : caso.pagamentos)
            comandos +=
                QStringLiteral("paga %1 %2\n").arg(QLatin1String(pago.meio), QLatin1String(pago.valor));
        comandos += QStringLiteral("fecha\n");
        const Execucao execucao = roteiro(comandos);
        Desfecho desfecho;
        if (execucao.saida != 0)
            desfecho.recusa = execucao.erros.section(u'\n', 0, 0).remove(QRegularExpression("^Linha \\d+: "));
        desfecho.status = statusDoUltimoCupom(*banco());
        return desfecho;
    }
};

TEST_F(FluxoCupomTest, TheWindowAndTheDriverRefuseAndAcceptTheSameClosings) {
    for (const Caso& caso : casos) {
        const QString esperada = caso.recusa ? QString::fromUtf8(caso.recusa) : QString();
        const Desfecho janela = Janela().fecha(caso);
        const Desfecho roteiro = vende(caso);
        EXPECT_EQ(janela.recusa, esperada) << caso.descricao;
        EXPECT_EQ(roteiro.recusa, esperada) << caso.descricao;
        EXPECT_EQ(janela.status, caso.recusa ? QStringLiteral("O") : QStringLiteral("P")) << caso.descricao;
        EXPECT_EQ(roteiro.status, janela.status) << caso.descricao;
    }
}

} // namespace
} // namespace mirovex::testing
