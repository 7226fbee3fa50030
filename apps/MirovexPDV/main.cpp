#include "apps/MirovexPDV/Startup.h"
#include "apps/MirovexPDV/TerminationSignals.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/ui/QtMessageService.h"
#include "shell/ui/Application.h"

int main(int argc, char** argv) {
    // before any thread starts, so that every thread inherits it
    mirovex::TerminationSignals::blockInEveryThread();
    mirovex::Application application(argc, argv);
    mirovex::QtMessageService messages;
    mirovex::SystemClock clock;
    mirovex::SystemEnvironment environment;
    application.setMessages(&messages);

    // One copy per computer; a test names a lock of its own, away from a copy the user runs.
    const QString instance = qEnvironmentVariable("MIROVEX_INSTANCIA", mirovex::Startup::InstanceName);
    mirovex::Startup startup(mirovex::Services{&messages, &clock, &environment}, instance);
    return startup.run();
}
