#pragma once

#include <QString>
#include <QStringList>

namespace mirovex::db {
class Connection;
}

namespace mirovex::fiscalfiles {

// Reads a signed fiscal file the way the tax authority's validator and an auditor
// read it, forward once: the EAD line against the store's public key and, by the
// file's kind (told by its first line),
// - SPED Fiscal: delimiters, fields per register, block order and hierarchy, x990,
//   9900, 9990 and 9999; C405 VL_BRT = its C420 (gross-sale ones), C460 = its C470,
//   each taxed C420 = the C490 of its rate, H005 = its H010;
// - Sintegra: 126 characters a line, record order, the counts of record 90 and
//   60M's gross sale = its 60A;
// - Movimento por ECF: R01 first, records in order and of their lengths, each
//   coupon's R05 (not cancelled) = its R04 subtotal.
// Any other file gets the EAD check. Answers the problems in file order, at most
// `limite` of them; an empty list is a sound file.
class ConferenciaArquivo {
public:
    explicit ConferenciaArquivo(QString chavePublica) : chavePublica_(std::move(chavePublica)) {}

    QStringList confere(const QString& caminho, int limite = 20) const;

private:
    QString chavePublica_;
};

// The check every writer runs on its signed file before giving it its name: raises an
// Error with the first problems, so the file is not offered as done.
void ExigeArquivoConferido(db::Connection& conexao, const QString& caminho);

// The store's public EAD key (PDVConfig.ChavePublica); empty when there is none.
QString ChavePublicaDaLoja(db::Connection& conexao);

} // namespace mirovex::fiscalfiles
