/*
 * Runs the product query and, when there is one, the client query, and turns each faulty row into
 * one line of text. Nothing is raised until both queries have been read, so a single Error carries
 * the whole list and the records can be corrected in one pass.
 */
#include "fiscalfiles/ConferenciaCadastros.h"

#include "database/Connection.h"
#include "platform/Error.h"
#include "shell/CheckDigits.h"

#include <QStringList>

namespace mirovex::fiscalfiles {

namespace {

QString soDigitos(const QString& texto) {
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

// Answers an empty text for a sound product; otherwise its faults joined by commas, as one product
// can lack both the unit and the NCM.
QString problemaDoProduto(const db::Record& p) {
    QStringList falta;
    if (p.text(QStringLiteral("CodUn")).trimmed().isEmpty())
        falta << QStringLiteral("sem unidade");
    // A code without digits converts to 0 just as one made only of zeros does, so "0000.00.00" and
    // a blank both count as missing.
    if (soDigitos(p.text(QStringLiteral("CodFiscal"))).toLongLong() == 0)
        falta << QStringLiteral("sem NCM");
    return falta.join(QStringLiteral(", "));
}

QString problemaDoCliente(const db::Record& c) {
    const QString cnpj = soDigitos(c.text(QStringLiteral("CNPJCli")));
    const QString cpf = soDigitos(c.text(QStringLiteral("CPFCli")));
    // The CNPJ takes precedence: once it has a digit the CPF is not looked at, even when the CNPJ
    // fails.
    if (!cnpj.isEmpty())
        return CNPJConfere(cnpj) ? QString() : QStringLiteral("CNPJ inválido (%1)").arg(cnpj);
    if (!cpf.isEmpty())
        return CPFConfere(cpf) ? QString() : QStringLiteral("CPF inválido (%1)").arg(cpf);
    return QStringLiteral("sem CNPJ nem CPF");
}

} // namespace

void ConfereCadastros(db::Connection& conexao, const QString& produtos, const QString& clientes,
                      const db::Params& parametros) {
    QStringList problemas;
    // Both queries receive the same parameters, so they must name the same ones.
    conexao.forEachRow(produtos, parametros, [&](const db::Record& p) {
        const QString problema = problemaDoProduto(p);
        if (!problema.isEmpty())
            problemas << QStringLiteral("Produto %1 - %2: %3")
                             .arg(p.text(QStringLiteral("CodPro")),
                                  p.text(QStringLiteral("DescDescPro")).trimmed(), problema);
    });
    if (!clientes.isEmpty())
        conexao.forEachRow(clientes, parametros, [&](const db::Record& c) {
            const QString problema = problemaDoCliente(c);
            if (!problema.isEmpty())
                problemas << QStringLiteral("Cliente %1 - %2: %3")
                                 .arg(c.text(QStringLiteral("CodCli")),
                                      c.text(QStringLiteral("NomeCli")).trimmed(), problema);
        });
    if (!problemas.isEmpty())
        throw Error(QStringLiteral("Arquivo não gerado: corrija os cadastros abaixo e gere de novo.\n") +
                    problemas.join(QLatin1Char('\n')));
}

} // namespace mirovex::fiscalfiles
