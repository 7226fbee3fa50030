#include "coupon/FechamentoTelaFalsa.h"

#include "coupon/ui/PagamentoCupom.h"
#include "platform/Error.h"
#include "platform/Money.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace mirovex::testing {

namespace {

// The tax code the printer receives for a product's SitTribut.
QString codigoTributario(const QString& sitTribut)
{
    QString codigo = QString(sitTribut).replace(u'.', u',');
    bool inteiro = false;
    codigo.toLongLong(&inteiro);
    if (codigo != QLatin1String("FF") && codigo != QLatin1String("S01") && inteiro)
        codigo += u'T';
    return codigo;
}

} // namespace

TelaCupomFalsa::TelaCupomFalsa() : cabecalho(banco.connection()), itens(banco.connection())
{
    sessao.MD5Relacao = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    rotinas->fechaTelaCupomSemPapel = [this] { fechadaSemPapel = true; };
    rotinas->ConfereSerieECF();

    configuracaoLoja_ =
        banco.connection()
            .select(QStringLiteral("Select C.*, CL.NomeCli, CI.UF, CI.DescCidade, Current_Timestamp As Data "
                                   "From PDVConfig C Left Join Clientes CL On CL.CodCli = C.CodCliente "
                                   "Left Join Cidades CI On CI.CodCidade = C.CodCidade"))
            .first();
    defineListas();
}

TelaCupomFalsa::~TelaCupomFalsa() = default;

void TelaCupomFalsa::defineListas()
{
    cabecalho.setStatement(QStringLiteral("SELECT CF.*, C.NOMECLI, C.CPFCLI, C.CNPJCLI "
                                          "FROM PDVCUPOMFISCAL CF INNER JOIN CLIENTES C ON CF.CODCLIENTE = C.CODCLI "
                                          "WHERE CODCUPOM = :CODCUPOM"),
                           {{QStringLiteral("CODCUPOM"), 0}});
    cabecalho.defineField(db::FieldDef::of(QStringLiteral("NOMECLIENTE"), QMetaType::QString, 50).notWritten());
    cabecalho.defineField(db::FieldDef::of(QStringLiteral("Troco"), QMetaType::Double).calculated());
    cabecalho.open();

    itens.setStatement(
        QStringLiteral("SELECT CI.CODCUPOM, CI.CODPRO, P.CODPROFABR, P.LOCAL, P.SITTRIBUT, P.ESTOQUE, "
                       "D.DESCDESCPRO, F.DESFABR, CI.ITEM, CI.ORDEM, CI.QTD, CI.PRECOINF, CI.PREVENDA, CI.DESCONTO, "
                       "CI.TOTALITEM, CI.PRECUS, CI.CANCELADO, CI.CODSITTRIB, CI.PERCICMS, P.CODUN, P.CODFISCAL NCM "
                       "FROM PDVCUPOMFISCALITENS CI INNER JOIN PRODUTOS P ON CI.CODPRO = P.CODPRO "
                       "LEFT JOIN DESCPROD D ON P.CODDESCPRO = D.CODDESCPRO "
                       "LEFT JOIN FABRICANTES F ON P.CODFABR = F.CODFABR WHERE CI.CODCUPOM = :CODCUPOM"),
        {{QStringLiteral("CODCUPOM"), 0}});
    itens.setUpdateStatements(
        {QStringLiteral("INSERT INTO PDVCUPOMFISCALITENS (CODCUPOM, CODPRO, ITEM, ORDEM, QTD, PRECOINF, PREVENDA, "
                        "DESCONTO, TOTALITEM, PRECUS, CANCELADO, CODSITTRIB, PERCICMS) VALUES (:CODCUPOM, :CODPRO, "
                        ":ITEM, :ORDEM, :QTD, :PRECOINF, :PREVENDA, :DESCONTO, :TOTALITEM, :PRECUS, :CANCELADO, "
                        ":CODSITTRIB, :PERCICMS)"),
         {},
         {}});
    itens.open();

    for (const db::FieldDef& campo :
         {db::FieldDef::of(QStringLiteral("Item"), QMetaType::Int), db::FieldDef::of(QStringLiteral("CodPro"), QMetaType::Int),
          db::FieldDef::of(QStringLiteral("DescDescPro"), QMetaType::QString, 70),
          db::FieldDef::of(QStringLiteral("PreVenda"), QMetaType::Double),
          db::FieldDef::of(QStringLiteral("Qtd"), QMetaType::Double),
          db::FieldDef::of(QStringLiteral("Desconto"), QMetaType::Double),
          db::FieldDef::of(QStringLiteral("TotalItem"), QMetaType::Double),
          db::FieldDef::of(QStringLiteral("Cancelado"), QMetaType::QString, 1),
          db::FieldDef::of(QStringLiteral("Ncm"), QMetaType::QString, 10)})
        itensAux.defineField(campo);
    itensAux.createTable();
}

void TelaCupomFalsa::abreCupom()
{
    impressora->AbreCupom();
    cupomAbertoECF_ = true;
    codCupom_ = banco.connection()
                    .scalar(QStringLiteral("Select Gen_ID(Gen_CupomFiscal, 1) As Maior From RDB$DATABASE"))
                    .toInt();
    gnfCupom_ = impressora->NumGNF();
    const QDateTime agora = impressora->DataHora();

    cabecalho.append();
    const QVariantMap valores{{QStringLiteral("CODCUPOM"), codCupom_},
                              {QStringLiteral("NUMCUPOM"), impressora->NumCupom()},
                              {QStringLiteral("CODECF"), sessao.CodECFAtual},
                              {QStringLiteral("CODCLIENTE"), configuracao(QStringLiteral("CODCLIENTE"))},
                              {QStringLiteral("NOMECLI"), configuracao(QStringLiteral("NOMECLI"))},
                              {QStringLiteral("DATA"), QDateTime(agora.date(), QTime(0, 0))},
                              {QStringLiteral("HORA"), agora},
                              {QStringLiteral("COO"), impressora->NumCupom()},
                              {QStringLiteral("CCF"), impressora->NumCCF()},
                              {QStringLiteral("STATUS"), QStringLiteral("O")},
                              {QStringLiteral("GERPORORC"), QStringLiteral("N")},
                              {QStringLiteral("VALITENS"), 0.0},
                              {QStringLiteral("DESCONTO"), 0.0},
                              {QStringLiteral("ACRESCIMO"), 0.0},
                              {QStringLiteral("TOTAL"), 0.0}};
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        cabecalho.setValue(it.key(), it.value());
    cabecalho.post();
    cabecalho.applyUpdates();
}

void TelaCupomFalsa::vendeItem(int codPro, double qtd, double desconto)
{
    const db::Record produto =
        banco.connection()
            .select(QStringLiteral("Select P.CodPro, P.PreVenda, P.PreCus, P.CodUn, P.SitTribut, P.PerICMS, P.Origem, "
                                   "P.Tributacao, P.CodFiscal, D.DescDescPro From Produtos P "
                                   "Left Join DescProd D On P.CodDescPro = D.CodDescPro Where P.CodPro = :pCodPro"),
                    {{QStringLiteral("pCodPro"), codPro}})
            .first();
    const double preco = money::round(produto.number(QStringLiteral("PreVenda")));
    const double totalItem = preco * qtd - money::round(desconto);
    const int item = itensAux.recordCount() + 1;
    const QString descricao = produto.text(QStringLiteral("DescDescPro"));

    impressora->VendeItem(QStringLiteral("%1").arg(codPro, 13, 10, QLatin1Char('0')), descricao.left(29),
                          codigoTributario(produto.text(QStringLiteral("SitTribut"))), qtd, preco, desconto,
                          produto.text(QStringLiteral("CodUn")), QStringLiteral("$"), QStringLiteral("D"), -1);

    itens.append();
    const QVariantMap linha{{QStringLiteral("CODCUPOM"), codCupom_},
                            {QStringLiteral("CODPRO"), codPro},
                            {QStringLiteral("ITEM"), item},
                            {QStringLiteral("ORDEM"), item},
                            {QStringLiteral("QTD"), qtd},
                            {QStringLiteral("PRECOINF"), preco},
                            {QStringLiteral("PREVENDA"), preco},
                            {QStringLiteral("DESCONTO"), desconto},
                            {QStringLiteral("TOTALITEM"), totalItem},
                            {QStringLiteral("PRECUS"), produto.value(QStringLiteral("PreCus"))},
                            {QStringLiteral("CANCELADO"), QStringLiteral("N")},
                            {QStringLiteral("CODSITTRIB"), produto.text(QStringLiteral("Origem"))
                                                               + produto.text(QStringLiteral("Tributacao"))},
                            {QStringLiteral("PERCICMS"), produto.value(QStringLiteral("PerICMS"))},
                            {QStringLiteral("DESCDESCPRO"), descricao},
                            {QStringLiteral("NCM"), produto.text(QStringLiteral("CodFiscal"))}};
    for (auto it = linha.cbegin(); it != linha.cend(); ++it)
        itens.setValue(it.key(), it.value());
    itens.post();
    itens.applyUpdates();

    itensAux.append();
    itensAux.setValue(QStringLiteral("Item"), item);
    itensAux.setValue(QStringLiteral("CodPro"), codPro);
    itensAux.setValue(QStringLiteral("DescDescPro"), descricao);
    itensAux.setValue(QStringLiteral("PreVenda"), preco);
    itensAux.setValue(QStringLiteral("Qtd"), qtd);
    itensAux.setValue(QStringLiteral("Desconto"), desconto);
    itensAux.setValue(QStringLiteral("TotalItem"), totalItem);
    itensAux.setValue(QStringLiteral("Cancelado"), QStringLiteral("N"));
    itensAux.setValue(QStringLiteral("Ncm"), produto.text(QStringLiteral("CodFiscal")));
    itensAux.post();
    recalculaTotal();
}

void TelaCupomFalsa::cancelaItem(int item)
{
    impressora->CancelaItemVendido(item);
    banco.connection().execute(
        QStringLiteral("Update PDVCupomFiscalItens set Cancelado = 'S' Where CodCupom = :pCodCupom and Item = :pItem"),
        {{QStringLiteral("pCodCupom"), codCupom_}, {QStringLiteral("pItem"), item}});
    for (db::RecordTable* lista : {&itens, &itensAux}) {
        const QString campoItem = lista == &itens ? QStringLiteral("ITEM") : QStringLiteral("Item");
        if (!lista->locate(campoItem, item))
            throw Error(QStringLiteral("Item %1 não encontrado").arg(item));
        lista->edit();
        lista->setValue(lista == &itens ? QStringLiteral("CANCELADO") : QStringLiteral("Cancelado"), QStringLiteral("S"));
        lista->post();
    }
    itens.mergeChangeLog();
    recalculaTotal();
}

void TelaCupomFalsa::defineAjuste(double desconto, double acrescimo)
{
    cabecalho.edit();
    cabecalho.setValue(QStringLiteral("DESCONTO"), desconto);
    cabecalho.setValue(QStringLiteral("ACRESCIMO"), acrescimo);
    cabecalho.post();
    recalculaTotal();
}

void TelaCupomFalsa::recalculaTotal()
{
    double valItens = 0;
    for (int i = 0; i < itensAux.recordCount(); ++i) {
        if (itensAux.valueAt(i, QStringLiteral("Cancelado")).toString() != QLatin1String("S"))
            valItens += itensAux.valueAt(i, QStringLiteral("TotalItem")).toDouble();
    }
    cabecalho.edit();
    cabecalho.setValue(QStringLiteral("VALITENS"), valItens);
    cabecalho.setValue(QStringLiteral("TOTAL"), valItens - cabecalho.number(QStringLiteral("DESCONTO"))
                                                    + cabecalho.number(QStringLiteral("ACRESCIMO")));
    cabecalho.post();
}

void TelaCupomFalsa::noDialogo(std::function<void(TfrmPagamentoCupom&)> acao)
{
    QTimer::singleShot(0, &temporizador_, [this, acao] {
        auto* dialogo = qobject_cast<TfrmPagamentoCupom*>(QApplication::activeModalWidget());
        if (!dialogo) {
            ADD_FAILURE() << "the closing dialog is not open";
            return;
        }
        dialogoAberto_ = true;
        acao(*dialogo);
        QCoreApplication::processEvents();
        if (!dialogo->isVisible())
            return;
        auto* fechar = dialogo->findChild<QPushButton*>(QStringLiteral("btnFechar"));
        if (fechar->isEnabled()) {
            fechar->click();
        } else {
            ADD_FAILURE() << "the payments do not cover the total: \"&Fechar\" is disabled";
            dialogo->done(QDialog::Rejected);
        }
    });
}

void TelaCupomFalsa::paga(TfrmPagamentoCupom& dialogo, RegrasPagamento::Caixa caixa, const QString& valor)
{
    dialogo.caixa(caixa)->setText(valor);
    dialogo.edtDinheiroExit(caixa);
}

QVariant TelaCupomFalsa::colunaCabecalho(const QString& coluna)
{
    return banco.connection().scalar(QStringLiteral("Select %1 From PDVCupomFiscal Where CodCupom = :pCodCupom").arg(coluna),
                                     {{QStringLiteral("pCodCupom"), codCupom_}});
}

QString TelaCupomFalsa::bobina() const
{
    return estacao.bobina();
}

QVariant TelaCupomFalsa::configuracao(const QString& campo) const
{
    const QString chave = campo.toUpper();
    if (configuracaoAlterada.contains(chave))
        return configuracaoAlterada.value(chave);
    return configuracaoLoja_.value(campo);
}

void TelaCupomFalsa::ConfiguraTela(bool emAndamento)
{
    if (emAndamento)
        return;
    ++vezesConfiguraTelaOcioso;
    for (db::RecordTable* lista : {&cabecalho, &itens, &itensAux}) {
        if (lista->state() == db::RecordTable::State::Browse)
            lista->emptyTable();
    }
    cupomAbertoECF_ = false;
}

void TelaCupomFalsa::ConfereObrigatorios()
{
    for (const QString& campo : {QStringLiteral("CODCLIENTE"), QStringLiteral("VALITENS"), QStringLiteral("DESCONTO"),
                                 QStringLiteral("ACRESCIMO"), QStringLiteral("TOTAL")}) {
        if (cabecalho.isNull(campo)) {
            sistema.messages.warning(QStringLiteral("O campo ") + campo + QStringLiteral(" deve ser informado!"));
            throw Abort();
        }
    }
}

QString TelaCupomFalsa::textoDesconto() const
{
    return money::format(cabecalho.number(QStringLiteral("DESCONTO")));
}

QString TelaCupomFalsa::textoAcrescimo() const
{
    return money::format(cabecalho.number(QStringLiteral("ACRESCIMO")));
}

} // namespace mirovex::testing
