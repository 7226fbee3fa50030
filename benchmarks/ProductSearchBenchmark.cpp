// Times the product search on demo stores of 5,000 and 100,000 products: each kind of
// search the operator makes, run through the search window as F4 runs it. Goal: the
// first screen of rows painted in the grid within 50 ms, whatever the criterion; the
// time to read the whole result is shown beside it.
//
//   bench_ProductSearchBenchmark            both catalogue sizes
//   bench_ProductSearchBenchmark 20000      one size

#include "platform/MessageService.h"
#include "registration/ui/TDBZLookUpEdit.h"
#include "registration/ui/TfrmPesquisaProduto.h"
#include "support/FakeSystem.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace mirovex;
using namespace mirovex::registration;

namespace {

constexpr int repetitions = 15;
constexpr double goalMs = 50.0;

struct Search {
    const char* name;
    std::function<void(TfrmPesquisaProduto&)> fill;
};

double medianMs(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// Runs every search on a catalogue of this size; answers whether each first screen met the goal.
bool benchmark(int products) {
    QElapsedTimer setup;
    setup.start();
    testing::TestDatabase database(testing::TestDatabase::Content::DemoStore,
                                   db::DemoStore::Options{products});
    std::printf("\ndemo store with %d products made in %lld ms\n", products, setup.elapsed());

    testing::FakeSystem system;
    AppContext context;
    context.services = system.services();
    context.connection = &database.connection();

    // a product from the middle of the catalogue gives the values searched for
    const db::Record sample =
        database.connection()
            .select(QStringLiteral("SELECT CODPRO, CODPROFABR, CODDESCPRO, CODFABR, INFCOMPL"
                                   " FROM PRODUTOS"
                                   " WHERE CODPRO >= :pCodPro ORDER BY CODPRO ROWS 1"),
                    {{QStringLiteral("pCodPro"), products / 2}})
            .first();
    const QString code = sample.text(QStringLiteral("CODPRO"));
    // all of the manufacturer code but its last digit, as an operator who knows it types it
    const QString makerCode = sample.text(QStringLiteral("CODPROFABR")).chopped(1);
    const QString description = sample.text(QStringLiteral("CODDESCPRO"));
    const QString maker = sample.text(QStringLiteral("CODFABR"));
    const QString information = sample.text(QStringLiteral("INFCOMPL"));

    const Search searches[] = {
        {"internal code", [&](TfrmPesquisaProduto& f) { f.edtCodPro->setText(code); }},
        {"manufacturer code start", [&](TfrmPesquisaProduto& f) { f.dbleCodProFabr->setText(makerCode); }},
        {"description", [&](TfrmPesquisaProduto& f) { f.edtCodDescPro->setText(description); }},
        {"manufacturer", [&](TfrmPesquisaProduto& f) { f.edtCodFabr->setText(maker); }},
        {"complementary information",
         [&](TfrmPesquisaProduto& f) { f.edtInfCompl[1]->setText(information); }},
        {"complementary information (none)",
         [&](TfrmPesquisaProduto& f) { f.edtInfCompl[1]->setText(QStringLiteral("NAOEXISTE")); }},
        // every piece of it is held (by BEBIDAS or PADARIA), never all by one product
        {"compl. info (pieces never together)",
         [&](TfrmPesquisaProduto& f) { f.edtInfCompl[1]->setText(QStringLiteral("BEBIDARIA")); }},
        {"compl. info (one letter, none)",
         [&](TfrmPesquisaProduto& f) { f.edtInfCompl[1]->setText(QStringLiteral("Q")); }},
        {"manufacturer and compl. info",
         [&](TfrmPesquisaProduto& f) {
             f.edtCodFabr->setText(maker);
             f.edtInfCompl[1]->setText(information);
         }},
        {"compl. info (two letters)",
         [&](TfrmPesquisaProduto& f) { f.edtInfCompl[1]->setText(QStringLiteral("ET")); }},
        {"no parameter (whole catalogue)", [](TfrmPesquisaProduto&) {}},
    };

    bool allWithinGoal = true;
    // first screen: F4 until the first rows are painted in the grid; whole: until every row is read
    std::printf("%-34s %8s %16s %10s\n", "search", "rows", "first screen ms", "whole ms");
    for (const Search& search : searches) {
        std::vector<double> firstScreens;
        std::vector<double> wholes;
        int rows = 0;
        for (int i = 0; i < repetitions; ++i) {
            TfrmPesquisaProduto form(context);
            form.resize(1024, 700);
            form.show();
            form.Limpa();
            search.fill(form);
            QElapsedTimer timer;
            double firstScreen = -1;
            QObject::connect(&form, &TfrmPesquisaProduto::linhasMostradas, &form, [&] {
                if (firstScreen < 0)
                    firstScreen = double(timer.nsecsElapsed()) / 1e6;
            });
            timer.start();
            form.Pesquisa();
            const double whole = double(timer.nsecsElapsed()) / 1e6;
            // nothing found: the warning comes once the whole catalogue was looked through
            firstScreens.push_back(firstScreen < 0 || form.cdsConsulta.isEmpty() ? whole : firstScreen);
            wholes.push_back(whole);
            rows = form.cdsConsulta.recordCount();
        }
        const double ms = medianMs(firstScreens);
        if (ms >= goalMs)
            allWithinGoal = false;
        std::printf("%-34s %8d %16.2f %10.2f\n", search.name, rows, ms, medianMs(wholes));
    }
    std::printf("goal with %d products: first screen under %.0f ms: %s\n", products, goalMs,
                allWithinGoal ? "met" : "NOT MET");
    return allWithinGoal;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::vector<int> sizes{5000, 100000};
    if (argc > 1)
        sizes = {std::atoi(argv[1])};
    for (int products : sizes)
        benchmark(products);
    return 0;
}
