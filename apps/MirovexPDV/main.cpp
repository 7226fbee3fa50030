#include "apps/MirovexPDV/Startup.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/ui/QtMessageService.h"
#include "shell/ui/Application.h"

int main(int argc, char** argv) {
    mirovex::Application application(argc, argv);
    mirovex::QtMessageService messages;
    mirovex::SystemClock clock;
    mirovex::SystemEnvironment environment;
    application.setMessages(&messages);

    mirovex::Startup startup(mirovex::Services{&messages, &clock, &environment});
    return startup.run();
}
