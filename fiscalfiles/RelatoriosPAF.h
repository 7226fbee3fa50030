#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mirovex::db {
class Connection;
}

namespace mirovex::fiscalfiles {

// The developer's address lines of the "Identificação do PAF-ECF" report: settings
// of this delivery, kept here in one place.
struct EnderecoDesenvolvedora {
    QString endereco = QStringLiteral("End.: Rua Doutor Mirovex, 1200 - Sala 4");
    QString bairro = QStringLiteral("Centro");
    QString cepCidade = QStringLiteral("88000-000 Florianópolis - SC");
    QString telefone = QStringLiteral("Telefone: (48) 3000-0000");
};

// The lines of the "Identificação do PAF-ECF" management report: the certification
// report number of this computer's printer, the developer, the program, the MD5 of
// its executables, of the libraries of `pasta` and of its MD5 list, the rules
// version and the serial number of every configured printer.
QStringList LinhasIdentificacaoPAF(db::Connection& conexao, const QString& nomeComputador,
                                   const QString& pasta, const EnderecoDesenvolvedora& endereco = {});

// The four texts of the "Parâmetros de Configuração" report, each printed as one
// text; the last holds the state programmes of the store's state (`uf`).
QList<QStringList> BlocosParametrosConfiguracao(const QString& uf);
// The state of the store's city.
QString UFDaLoja(db::Connection& conexao);

} // namespace mirovex::fiscalfiles
