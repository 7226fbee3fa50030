#pragma once

namespace mirovex {

class MessageService;
class Clock;
class Environment;

// The seams every window is given: message boxes, the clock and the computer.
// Owned by the program (or the test) and outliving every window.
struct Services {
    MessageService* messages = nullptr;
    Clock* clock = nullptr;
    Environment* environment = nullptr;
};

} // namespace mirovex
