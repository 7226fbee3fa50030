#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// The programs are built beside the test programs.
QString builtProgram(const QString& name) {
    const QString folder = qEnvironmentVariableIsSet("MIROVEX_BIN_DIR")
                               ? qEnvironmentVariable("MIROVEX_BIN_DIR")
                               : QCoreApplication::applicationDirPath();
    return QDir(folder).filePath(name);
}

// The point of sale in a demo workstation folder of its own (it reads MirovexPDV.ini
// beside its executable), run for real without a screen.
class EndBySignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(builtProgram("MirovexPDV")) ||
            !QFileInfo::exists(builtProgram("mirovex-demo")))
            GTEST_SKIP() << "MirovexPDV and mirovex-demo are not built";
        // Beside the build, so that the executable can be linked instead of copied.
        folder = std::make_unique<QTemporaryDir>(QDir(builtProgram("..")).filePath("sinal-XXXXXX"));
        ASSERT_TRUE(folder->isValid());
        program = folder->filePath("MirovexPDV");
        if (::link(QFile::encodeName(builtProgram("MirovexPDV")).constData(),
                   QFile::encodeName(program).constData()) != 0) {
            ASSERT_TRUE(QFile::copy(builtProgram("MirovexPDV"), program));
        }
        QProcess demo;
        demo.start(builtProgram("mirovex-demo"), {"--folder", folder->path(), "--products", "20"});
        ASSERT_TRUE(demo.waitForFinished(120000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    }

    std::unique_ptr<QTemporaryDir> folder;
    QString program;
};

} // namespace

TEST_F(EndBySignalTest, SigtermAndSigintEndTheRunningProgram) {
    const QString md5List = folder->filePath("RelacaoMD5.txt");
    for (const int signal : {SIGTERM, SIGINT}) {
        QFile::remove(md5List);
        QProcess pdv;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // A single-copy lock of its own, away from a copy the user may be running.
        environment.insert("MIROVEX_INSTANCIA", QStringLiteral("MirovexPDV-teste-%1").arg(::getpid()));
        environment.remove("MIROVEX_ECF_PASTA");
        pdv.setProcessEnvironment(environment);
        pdv.start(program, {});
        ASSERT_TRUE(pdv.waitForStarted()) << strsignal(signal);
        // The first activation writes the MD5 list and then shows the login window, modal.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(md5List); }, 60000))
            << strsignal(signal) << ": " << pdv.readAllStandardError().toStdString();
        QTest::qWait(1000);
        ASSERT_EQ(pdv.state(), QProcess::Running) << strsignal(signal);

        ::kill(static_cast<pid_t>(pdv.processId()), signal);
        const bool ended = pdv.waitForFinished(30000);
        EXPECT_TRUE(ended) << strsignal(signal) << ": the program stayed up";
        EXPECT_EQ(pdv.exitStatus(), QProcess::NormalExit) << strsignal(signal);
        EXPECT_EQ(pdv.exitCode(), 0) << strsignal(signal) << ": " << pdv.readAllStandardError().toStdString();
        if (!ended) {
            pdv.kill();
            pdv.waitForFinished();
        }
    }
}
