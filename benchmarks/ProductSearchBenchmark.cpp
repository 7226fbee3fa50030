// Times the product search on a demo store of 5,000 products: each kind of search the
// operator makes, run through the search window as F4 runs it. Goal: under 100 ms each.

#include "platform/MessageService.h"
#include "registration/ui/DbzLookupEdit.h"
#include "registration/ui/PesquisaProduto.h"
#include "support/FakeSystem.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace mirovex;
using namespace mirovex::registration;

namespace {

constexpr int products = 5000;
constexpr int repetitions = 25;
constexpr double goalMs = 100.0;

struct Search {
    const char* name;
    std::function<void(TfrmPesquisaProduto&)> fill;
};

double medianMs(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);

    QElapsedTimer setup;
    setup.start();
    testing::TestDatabase database(testing::TestDatabase::Content::DemoStore,
                                   db::DemoStore::Options{products});
    std::printf("demo store with %d products made in %lld ms\n", products, setup.elapsed());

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
        {"no parameter (whole catalogue)", [](TfrmPesquisaProduto&) {}},
    };

    bool allWithinGoal = true;
    // window: F4 as the operator sees it; statement: the database's share of it
    std::printf("%-32s %8s %12s %12s\n", "search", "rows", "window ms", "statement ms");
    for (const Search& search : searches) {
        std::vector<double> times;
        std::vector<double> statementTimes;
        int rows = 0;
        for (int i = 0; i < repetitions; ++i) {
            TfrmPesquisaProduto form(context);
            form.show();
            form.Limpa();
            search.fill(form);
            QElapsedTimer timer;
            timer.start();
            form.Pesquisa();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            rows = form.cdsConsulta.recordCount();
            timer.restart();
            database.connection().select(form.cdsConsulta.statement(), form.cdsConsulta.params());
            statementTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        const double ms = medianMs(times);
        const bool bounded = std::string(search.name).find("whole") == std::string::npos;
        if (bounded && ms >= goalMs)
            allWithinGoal = false;
        std::printf("%-32s %8d %12.2f %12.2f%s\n", search.name, rows, ms, medianMs(statementTimes),
                    bounded ? "" : "  (informative)");
    }
    std::printf("goal: under %.0f ms per search: %s\n", goalMs, allWithinGoal ? "met" : "NOT MET");
    return 0;
}
