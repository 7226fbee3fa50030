#pragma once

#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/PeriodoFiscal.h"
#include "fiscalfiles/TotalizadorParcial.h"
#include "platform/Money.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QVector>

namespace mirovex::fiscalfiles {

// The rows the Convênio 57/95 file is made of, as its reader hands them over.
namespace sintegra {

struct Informante {
    QString cnpj, ie, empresa, cidade, uf, telefone;
    QString endereco, numero, complemento, bairro, cep, responsavel;
};

// One group of an NF-e: client, date, number, CFOP and ICMS rate.
struct Nota {
    QString cnpjCliente, ieCliente, ufCliente, serie;
    QDate emissao;
    qlonglong numero = 0;
    int cfop = 0;
    money::Amount totalNota, base, icms;
    money::Percent aliquota;
    bool cancelada = false;
};

struct ItemNota {
    QString cnpjCliente, serie;
    qlonglong numero = 0;
    int cfop = 0, origem = 0, tributacao = 0;
    qlonglong codPro = 0;
    money::Quantity quantidade;
    money::Amount total;
    money::Percent aliquota, aliquotaIpi;
    money::Fixed<4> mva; // percent
};

// A day of a fiscal printer with its Z reduction.
struct DiaEcf {
    QDate dia;
    QString serie;
    int codEcf = 0;
    qlonglong primeiroCoo = 0, ultimoCoo = 0, crz = 0, cro = 0;
    money::Amount grandeTotal;
};

// Sales of a day (60A) or of a product (60D, 60R) under a totalizer. `base` is
// quantity × unit price, `total` what was charged.
struct Totalizado {
    QString totalizador;
    money::Percent aliquota;
    qlonglong codPro = 0;
    money::Quantity quantidade;
    money::Amount total, base;
};

struct ItemCupomSintegra {
    qlonglong coo = 0, item = 0, codPro = 0;
    QString totalizador;
    money::Percent aliquota;
    money::Quantity quantidade;
    money::Amount unitario, total;
};

struct NotasModelo2 {
    QDate emissao;
    money::Amount total, base, icms;
};

struct Produto {
    qlonglong codPro = 0;
    QString ncm, descricao, unidade;
    money::Percent aliquotaIpi, aliquota, reducaoBase;
    money::Fixed<4> mva; // percent
    money::Amount preco;
};

// The base of ICMS by substitution, in reais: the value raised by the MVA, held as
// a percentage (40 means 40 %); no substitution without an MVA.
money::Amount baseSubstituicao(money::Amount valor, money::Fixed<4> mva);

} // namespace sintegra

// The Convênio 57/95 ("Sintegra") file: 126-character records handed to the
// output one at a time, in the order the reader feeds them. The reader sends the
// records of each type together and in rising type; the writer keeps the counts
// for record 90, numbers the items of each invoice, writes each day's 60M with the
// sum of its 60A, and writes a product's 75 once.
class ArquivoSintegra {
public:
    ArquivoSintegra(const sintegra::Informante& informante, const PeriodoFiscal& periodo, SaidaLinhas saida);

    void registros10e11();
    void registro50(const sintegra::Nota& nota);
    void registro54(const sintegra::ItemNota& item);
    // Opens a day's block: its 60M is written once its 60A have all arrived.
    void registro60M(const sintegra::DiaEcf& dia);
    // A totalizer of the day's Z: taxed by its rate, "F", "I", "N", "CANC" (Can-T),
    // "DESC" (DT); the others (surcharges) are not part of the record.
    void registro60A(const TotalizadorParcial& totalizador, money::Amount valor);
    void registro60D(const sintegra::Totalizado& produto);
    void registro60I(const sintegra::ItemCupomSintegra& item);
    // The month's summary of a product: the month and year of the period start.
    void registro60R(const sintegra::Totalizado& produto);
    void registro61(const sintegra::NotasModelo2& dia, qlonglong primeira, qlonglong ultima);
    void registro75(const sintegra::Produto& produto);
    void registro90();

private:
    void escreve(const QString& linha);
    void escreve60(const QString& linha);
    void fechaDia();

    sintegra::Informante informante_;
    PeriodoFiscal periodo_;
    SaidaLinhas saida_;
    int conta50_ = 0, conta54_ = 0, conta60_ = 0, conta61_ = 0, conta75_ = 0, total_ = 0;
    qlonglong nota54_ = -1;
    int item54_ = 0;
    bool diaAberto_ = false;
    sintegra::DiaEcf dia_;
    QVector<std::pair<QString, qint64>> analiticos_; // the day's 60A: tax situation and cents
    QSet<qlonglong> produtos75_;
};

} // namespace mirovex::fiscalfiles
