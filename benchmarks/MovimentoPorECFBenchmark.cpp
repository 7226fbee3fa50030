// The "Movimento por ECF" of a generated month (30 days, each with its Z and 1,500
// coupons of five items) beside the cost of streaming the same rows from the
// database to a file. Prints the file's time, the process's peak memory and the
// ratio to the streaming (goal: within 2x and under 300 MB).

#include "database/Connection.h"
#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/ArquivoMovimentoPorECF.h"
#include "support/EstacaoDeTeste.h"
#include "support/MesDeMovimento.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace mirovex;

namespace {

double picoDeMemoriaMB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

// Every row of the file's reads written as its values separated by ";", one a line.
qint64 transmiteLinhas(db::Connection& connection, const fiscalfiles::ArquivoMovimentoPorECF& arquivo,
                       const QString& caminho) {
    QFile saida(caminho);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    qint64 linhas = 0;
    for (const QString& sql : fiscalfiles::ArquivoMovimentoPorECF::consultas())
        connection.forEachRow(sql, arquivo.parametros(), [&](const db::Record& row) {
            QStringList valores;
            for (const QVariant& valor : row.values())
                valores.append(valor.toString());
            saida.write((valores.join(u';') + QStringLiteral("\r\n")).toLatin1());
            ++linhas;
        });
    return linhas;
}

template <typename Acao> double melhorDe(int vezes, Acao&& acao) {
    double melhor = 1e18;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        acao();
        melhor = std::min(melhor, relogio.nsecsElapsed() / 1e6);
    }
    return melhor;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    testing::EstacaoDeTeste estacao;
    db::Connection& connection = estacao.db.connection();
    const QDate inicio(2026, 11, 1);
    const testing::MesDeMovimento mes;
    QElapsedTimer preparo;
    preparo.start();
    mes.grava(connection, estacao.session.CodECFAtual, estacao.impressora->NumSerie(), inicio);
    std::printf("Mês gerado: %d dias, %d cupons de %d itens por dia (%.1f s)\n", mes.dias, mes.cuponsPorDia,
                mes.itensPorCupom, preparo.elapsed() / 1000.0);
    const double memoriaAntes = picoDeMemoriaMB();

    const QDate fim = inicio.addDays(mes.dias - 1);
    fiscalfiles::ArquivoMovimentoPorECF arquivo(connection, estacao.session.CodECFAtual, inicio, fim);
    const QString caminho = QDir(estacao.pasta()).filePath("movimento.txt");
    const QString linhasCruas = QDir(estacao.pasta()).filePath("linhas.txt");

    qint64 linhas = 0;
    const double transmissao =
        melhorDe(3, [&] { linhas = transmiteLinhas(connection, arquivo, linhasCruas); });
    const double movimento = melhorDe(3, [&] { arquivo.grava(caminho); });

    std::printf("Linhas lidas do banco: %lld\n", static_cast<long long>(linhas));
    std::printf("Movimento por ECF (gravado e assinado): %.0f ms, %.1f MB\n", movimento,
                QFileInfo(caminho).size() / 1048576.0);
    std::printf("Mesmas linhas do banco para um arquivo: %.0f ms\n", transmissao);
    std::printf("Razão: %.2fx (meta: até 2x)\n", movimento / transmissao);
    std::printf(
        "Pico de memória do processo: %.0f MB (antes dos arquivos: %.0f MB; meta: abaixo de 300 MB)\n",
        picoDeMemoriaMB(), memoriaAntes);
    return 0;
}
