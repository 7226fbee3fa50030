#pragma once

#include "platform/Error.h"
#include "platform/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace mirovex {

// A command the fiscal printer refused, with the printer's own message. An
// out-of-paper printer always says "SEM PAPEL".
class FiscalPrinterError : public Error {
public:
    using Error::Error;
};

// What the printer is doing now.
enum Estado {
    estNaoInicializada = 0, // not activated
    estDesconhecido = 1,    // activated, but the printer does not answer
    estLivre = 2,
    estVenda = 3,     // a coupon is open, items are being sold
    estPagamento = 4, // the coupon was subtotalled, payments are being made
    estRelatorio = 5, // a management report or a credit/debit voucher is open
    estBloqueada = 6, // the day was closed by a Z reduction; documents are refused until 00:00
    estRequerZ = 7,   // an earlier day with movement was not closed
    estRequerX = 8,   // the printer asks for the day's X reading before anything else
    estNaoFiscal = 9, // a non-fiscal voucher is open
};

enum ModeloECF { ecfBematech, ecfSweda, ecfSwedaSTX, ecfDaruma };

enum HandShake { hsNenhum, hsXON_XOFF, hsRTS_CTS, hsDTR_DSR };

// How the printer is reached. The defaults are the driver's own; the program
// changes them when it configures the printer.
struct FiscalPrinterSettings {
    ModeloECF Modelo = ecfSweda;
    QString Porta = QStringLiteral("Procurar"); // "Procurar" searches the serial ports
    int Velocidade = 9600;
    HandShake HandShaking = hsNenhum;
    int TimeOut = 3; // seconds to wait for an answer
    bool ReTentar = true;
    bool ExibeMensagem = true;
    bool BloqueiaMouseTeclado = true;
    QString MsgAguarde = QStringLiteral("Aguardando a resposta da Impressora: %d segundos");
};

// The upper-case brand name of a model ("BEMATECH", "SWEDA", "DARUMA").
QString marcaDoModelo(ModeloECF modelo);

// A tax rate programmed in the printer.
struct AliquotaECF {
    int Posicao = 0;   // place in the printer's table, from 0
    QString Indice;    // the printer's register, "01" for the first
    QChar Tipo = u'T'; // 'T' ICMS, 'S' ISSQN
    money::Percent Aliquota;
    money::Amount Total; // sold today under this rate

    // The register, the kind and the rate in hundredths: "01T1800".
    QString Codigo() const;
};

struct FormaPagamentoECF {
    QString Indice; // "01"
    QString Descricao;
    bool PermiteVinculado = false; // a credit/debit voucher may follow a payment in this form
    money::Amount Total;           // received today
};

struct RelatorioGerencialECF {
    QString Indice; // "01"
    QString Descricao;
    int Contador = 0; // reports of this kind issued so far
};

// A day's total outside the taxed rates.
struct TotalizadorNaoTributado {
    QString Codigo; // "FF" tax substitution, "II" exempt, "NN" not subject
    money::Amount Total;
};

// What the printer would record if the Z reduction ran now. The counters are
// the current ones: the Z document itself will take COO + 1 and CRZ + 1.
struct DadosReducaoZClass {
    int COO = 0;
    int CRO = 0;
    int CRZ = 0;
    int CCF = 0;
    int GNF = 0;
    money::Amount VendaBruta;
    money::Amount VendaLiquida;
    money::Amount GrandeTotal;
    QDateTime DataHoraEmissao; // the printer's clock
    QDate DataMovimento;       // invalid when the day has no movement

    // "FF", "II" and "NN", in this order.
    QList<TotalizadorNaoTributado> TotalizadoresNaoTributados;
    money::Amount CancelamentoICMS; // "Can-T"
    money::Amount DescontoICMS;
    money::Amount AcrescimoICMS;
    money::Amount CancelamentoISSQN;
    money::Amount DescontoISSQN;
    money::Amount AcrescimoISSQN;

    // Every programmed rate, ICMS and ISSQN, in the printer's order, with the day's totals.
    QList<AliquotaECF> Aliquotas;
    QList<FormaPagamentoECF> FormasPagamento;
};

// Document kinds of the detail memory; combined as flags to select documents.
enum TipoDocumento {
    docCupomFiscal = 0x01,
    docComprovanteNaoFiscal = 0x02,
    docRelatorioGerencial = 0x04,
    docCupomVinculado = 0x08,
    docLeituraX = 0x10,
    docReducaoZ = 0x20,
    docLeituraMemoriaFiscal = 0x40,
    docCancelamento = 0x80, // the document cancelling the last coupon or non-fiscal voucher
    docTodos = 0xFF,
};

// Which memory the Ato COTEPE 17/04 file is taken from.
enum TipoArquivoMFD {
    tamMFD,           // the detail memory: every document with its items and payments
    tamMemoriaFiscal, // the fiscal memory: the Z reductions only
};

} // namespace mirovex
