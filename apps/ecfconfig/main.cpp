// ecfconfig: sets a workstation up (store, developer and printer rows, ECF.xml).

#include "ecfconfig/ui/ProgramaEcfConfig.h"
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
    return mirovex::ecfconfig::executaEcfConfig(mirovex::Services{&messages, &clock, &environment});
}
