// The Sintegra and SPED Fiscal files of a generated month (30 days, each with its Z
// and 1,500 coupons of five items) beside the cost of streaming the same rows with
// the same statements and throwing them away. Each file and each stream runs in a
// process of its own, so its peak memory is its own: the program prepares the store
// with mirovex-demo and the month, then runs itself once per measure. Prints, for
// each file, its time, its peak memory and the ratio to its stream (goal: within 2x
// and under 300 MB). The product table and the stock file follow, on a store of
// 100,000 products, with the same goals against streaming their rows.

#include "database/Connection.h"
#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/ArquivoProdutosEstoque.h"
#include "fiscalfiles/ConsultasSintegra.h"
#include "fiscalfiles/ConsultasSped.h"
#include "fiscalfiles/GeradorSintegra.h"
#include "fiscalfiles/GeradorSped.h"
#include "shell/Scrambling.h"
#include "support/MesDeMovimento.h"
#include "support/ProgramasConstruidos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace mirovex;

namespace {

const QDate inicio(2026, 11, 1);

double picoDeMemoriaMB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

// The processor time this process has used (user and system): on a shared machine it
// varies less than the elapsed time.
double processadorMs() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(uso.ru_utime) + ms(uso.ru_stime);
}

std::unique_ptr<db::Connection> abreLoja(const QString& pasta) {
    return db::Connection::open(
        db::ConnectionSettings::fromIni(QDir(pasta).filePath(QStringLiteral("MirovexPDV.ini"))));
}

fiscalfiles::PeriodoFiscal periodo(const testing::MesDeMovimento& mes) {
    return {inicio, inicio.addDays(mes.dias - 1)};
}

// The rows the Sintegra file is read from, with its statements and in its order.
void leSintegra(db::Connection& loja, const db::Params& doPeriodo, const db::RowVisitor& descarta) {
    using namespace fiscalfiles::consultasSintegra;
    loja.forEachRow(Informante, {}, descarta);
    for (const QString& sql : {Notas, ItensNotas})
        loja.forEachRow(sql, doPeriodo, descarta);
    loja.forEachRow(DiasEcf, doPeriodo, [&](const db::Record& dia) {
        descarta(dia);
        db::Params doDia = doPeriodo;
        doDia.insert(fiscalfiles::parametrosDoDia(dia.value(QStringLiteral("CodECF")),
                                                  dia.value(QStringLiteral("Dia")).toDate()));
        loja.forEachRow(fiscalfiles::consultasSped::TotalizadoresDaReducao,
                        {{QStringLiteral("pCodReducao"), dia.value(QStringLiteral("CodReducao"))}}, descarta);
        for (const QString& sql : {DoDiaPorProduto, DoDiaItens})
            loja.forEachRow(sql, doDia, descarta);
    });
    for (const QString& sql : {ResumoMensal, FaixaModelo2, NotasModelo2, Produtos})
        loja.forEachRow(sql, doPeriodo, descarta);
}

// The rows the SPED Fiscal file is read from, with its statements and in its order.
void leSped(db::Connection& loja, const db::Params& doPeriodo, const db::RowVisitor& descarta) {
    using namespace fiscalfiles::consultasSped;
    const auto porNota = [&](const QStringList& consultas) {
        return [&, consultas](const db::Record& nota) {
            descarta(nota);
            for (const QString& sql : consultas)
                loja.forEachRow(sql, {{QStringLiteral("pNumNF"), nota.value(QStringLiteral("NumNF"))}},
                                descarta);
        };
    };
    for (const QString& sql : {Loja, Contador})
        loja.forEachRow(sql, {}, descarta);
    for (const QString& sql : {Participantes, Unidades, Produtos})
        loja.forEachRow(sql, doPeriodo, descarta);
    loja.forEachRow(Notas, doPeriodo, porNota({GruposDaNota}));
    loja.forEachRow(NotasModelo2, doPeriodo, porNota({ItensModelo2, GruposModelo2}));
    loja.forEachRow(Ecfs, doPeriodo, [&](const db::Record& ecf) {
        descarta(ecf);
        db::Params daEcf = doPeriodo;
        daEcf.insert(QStringLiteral("pCodECF"), ecf.value(QStringLiteral("CodECF")));
        loja.forEachRow(Reducoes, daEcf, [&](const db::Record& z) {
            descarta(z);
            loja.forEachRow(TotalizadoresDaReducao,
                            {{QStringLiteral("pCodReducao"), z.value(QStringLiteral("CodReducao"))}},
                            descarta);
            loja.forEachRow(CuponsDoDia,
                            fiscalfiles::parametrosDoDia(z.value(QStringLiteral("CodECF")),
                                                         z.value(QStringLiteral("Dia")).toDate()),
                            descarta);
        });
    });
    for (int vez = 0; vez < 2; ++vez) // the inventory's value, then its items
        loja.forEachRow(Estoque, {}, descarta);
}

// The rows the stock file is read from: what was sold since the stamp's day, then the products.
void leEstoque(db::Connection& loja, const db::RowVisitor& descarta) {
    const QStringList consultas = fiscalfiles::ArquivoEstoque::consultas();
    const QDate dia = loja.scalar(QStringLiteral("Select Data From PDVAtualizaEstoque")).toDate();
    loja.forEachRow(consultas.at(0), {{QStringLiteral("pDia"), dia}}, descarta);
    loja.forEachRow(consultas.at(1), {}, descarta);
}

// One measure in this process: "ms processador antes pico linhas" on the standard output.
int mede(const QString& medida, const QString& pasta) {
    const std::unique_ptr<db::Connection> loja = abreLoja(pasta);
    const fiscalfiles::PeriodoFiscal mes = periodo(testing::MesDeMovimento{});
    const double antes = picoDeMemoriaMB();
    const double processadorAntes = processadorMs();
    qint64 linhas = 0;
    const auto grava = [&](const QString& nome, const auto& gera) {
        fiscalfiles::GravaArquivoAssinado(*loja, QDir(pasta).filePath(nome),
                                          [&](fiscalfiles::LinhasArquivo& arquivo) {
                                              gera(*loja, mes, arquivo.saida());
                                              linhas = arquivo.quantidade();
                                          });
    };
    const db::RowVisitor descarta = [&](const db::Record&) { ++linhas; };
    const db::Params doPeriodo{{QStringLiteral("pDataIni"), mes.inicio},
                               {QStringLiteral("pDataFin"), mes.fim}};
    QElapsedTimer relogio;
    relogio.start();
    if (medida == QLatin1String("sintegra"))
        grava(QStringLiteral("sintegra.txt"), [](auto& banco, const auto& periodo, const auto& saida) {
            fiscalfiles::GeraSintegra(banco, periodo, saida);
        });
    else if (medida == QLatin1String("sped"))
        grava(QStringLiteral("sped.txt"), fiscalfiles::GeraSpedFiscal);
    else if (medida == QLatin1String("linhas-sintegra"))
        leSintegra(*loja, doPeriodo, descarta);
    else if (medida == QLatin1String("linhas-sped"))
        leSped(*loja, doPeriodo, descarta);
    else if (medida == QLatin1String("tabprodutos"))
        fiscalfiles::GravaArquivoAssinado(*loja, QDir(pasta).filePath(QStringLiteral("TABPRODUTOS.TXT")),
                                          [&](fiscalfiles::LinhasArquivo& arquivo) {
                                              fiscalfiles::ArquivoTabelaProdutos(*loja).escreve(
                                                  arquivo.saida());
                                              linhas = arquivo.quantidade();
                                          });
    else if (medida == QLatin1String("estoque"))
        fiscalfiles::GravaArquivoAssinado(
            *loja, QDir(pasta).filePath(QStringLiteral("ESTOQUE.TXT")),
            [&](fiscalfiles::LinhasArquivo& arquivo) {
                fiscalfiles::ArquivoEstoque(*loja, mes.fim).escreve(arquivo.saida());
                linhas = arquivo.quantidade();
            });
    else if (medida == QLatin1String("linhas-tabprodutos"))
        loja->forEachRow(fiscalfiles::ArquivoTabelaProdutos::consulta(), {}, descarta);
    else if (medida == QLatin1String("linhas-estoque"))
        leEstoque(*loja, descarta);
    else
        return 2;
    std::printf("%lld %.0f %.1f %.1f %lld\n", static_cast<long long>(relogio.elapsed()),
                processadorMs() - processadorAntes, antes, picoDeMemoriaMB(), static_cast<long long>(linhas));
    return 0;
}

struct Medida {
    double ms = 1e18;
    double processador = 1e18;
    double antes = 0;
    double pico = 0;
    qint64 linhas = 0;
};

// The best time of a few runs, each a process of its own; the highest peak of them.
Medida emOutroProcesso(const QString& medida, const QString& pasta, int vezes) {
    Medida melhor;
    for (int i = 0; i < vezes; ++i) {
        const testing::Execucao execucao =
            testing::executa(QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                             {QStringLiteral("--medida"), medida, pasta});
        const QStringList campos = execucao.texto.split(u' ');
        if (execucao.saida != 0 || campos.size() != 5) {
            std::fprintf(stderr, "%s falhou: %s\n", qPrintable(medida), qPrintable(execucao.erros));
            std::exit(1);
        }
        melhor.ms = std::min(melhor.ms, campos.at(0).toDouble());
        melhor.processador = std::min(melhor.processador, campos.at(1).toDouble());
        melhor.antes = std::max(melhor.antes, campos.at(2).toDouble());
        melhor.pico = std::max(melhor.pico, campos.at(3).toDouble());
        melhor.linhas = campos.at(4).toLongLong();
    }
    return melhor;
}

// Measures a file and the stream of its rows (the measure "linhas-" + its name) and
// prints both with their ratio.
void comparaComAsLinhas(const QString& medida, const char* titulo, const QString& pasta, int vezes) {
    const Medida arquivo = emOutroProcesso(medida, pasta, vezes);
    const Medida linhas = emOutroProcesso(QStringLiteral("linhas-") + medida, pasta, vezes);
    std::printf("%s (gravado e assinado): %.0f ms (processador %.0f ms), %lld linhas; pico de memória do "
                "processo %.0f MB (%.0f MB antes do arquivo)\n",
                titulo, arquivo.ms, arquivo.processador, static_cast<long long>(arquivo.linhas), arquivo.pico,
                arquivo.antes);
    std::printf("  mesmas linhas do banco, lidas e descartadas: %.0f ms (processador %.0f ms), %lld linhas; "
                "pico %.0f MB\n",
                linhas.ms, linhas.processador, static_cast<long long>(linhas.linhas), linhas.pico);
    std::printf("  razão: %.2fx (processador: %.2fx; meta: até 2x); memória: meta abaixo de 300 MB\n",
                arquivo.ms / linhas.ms, arquivo.processador / linhas.processador);
}

// The product table and the stock file of a store of 100,000 products, each beside
// streaming its rows.
int mede100MilProdutos(int vezes) {
    QTemporaryDir pasta;
    QElapsedTimer preparo;
    preparo.start();
    const testing::Execucao demo = testing::executa(
        QStringLiteral("mirovex-demo"),
        {QStringLiteral("--folder"), pasta.path(), QStringLiteral("--products"), QStringLiteral("100000")});
    if (demo.saida != 0) {
        std::fprintf(stderr, "mirovex-demo falhou: %s\n", qPrintable(demo.erros));
        return 1;
    }
    std::printf("Loja de 100.000 produtos gerada (%.1f s)\n", preparo.elapsed() / 1000.0);
    const std::array arquivos{std::pair{"tabprodutos", "TABPRODUTOS.TXT"},
                              std::pair{"estoque", "ESTOQUE.TXT"}};
    for (const auto& [medida, titulo] : arquivos)
        comparaComAsLinhas(QString::fromLatin1(medida), titulo, pasta.path(), vezes);
    return 0;
}

int principal() {
    QTemporaryDir pasta;
    const testing::Execucao demo =
        testing::executa(QStringLiteral("mirovex-demo"), {QStringLiteral("--folder"), pasta.path()});
    if (demo.saida != 0) {
        std::fprintf(stderr, "mirovex-demo falhou: %s\n", qPrintable(demo.erros));
        return 1;
    }
    const testing::MesDeMovimento mes;
    {
        QElapsedTimer preparo;
        preparo.start();
        const std::unique_ptr<db::Connection> loja = abreLoja(pasta.path());
        const db::Record ecf = loja->select(QStringLiteral("Select First 1 CodECF, Serie From PDVConfigECF "
                                                           "Order By CodECF"))
                                   .first();
        mes.grava(*loja, int(ecf.integer(QStringLiteral("CodECF"))),
                  Decifra(ecf.text(QStringLiteral("Serie"))), inicio);
        std::printf("Mês gerado: %d dias, %d cupons de %d itens por dia (%.1f s)\n", mes.dias,
                    mes.cuponsPorDia, mes.itensPorCupom, preparo.elapsed() / 1000.0);
    }
    constexpr int vezes = 2;
    const std::array arquivos{std::pair{"sintegra", "Sintegra"}, std::pair{"sped", "SPED Fiscal"}};
    for (const auto& [medida, titulo] : arquivos)
        comparaComAsLinhas(QString::fromLatin1(medida), titulo, pasta.path(), vezes);
    return mede100MilProdutos(vezes);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments();
    if (argumentos.value(1) == QLatin1String("--medida"))
        return mede(argumentos.value(2), argumentos.value(3));
    return principal();
}
