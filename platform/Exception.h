#pragma once

#include <exception>
#include <string>

// Base of every exception the system raises itself. The message is fixed at
// construction; what() returns the same text so generic handlers can show it.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}

    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

  private:
    std::string FMessage;
};

// Builds the message of the system's own exception classes: the class name
// alone, or the class name, " : " and the text.
std::string ComposeMessage(const char* className, const std::string& text);

// Declares one of the system's exception classes: derived directly from
// Exception, no data of its own.
#define LANTERN_DECLARE_EXCEPTION(Name)                                                            \
    class Name : public Exception {                                                                \
      public:                                                                                      \
        Name() : Exception(#Name) {}                                                               \
        explicit Name(const std::string& text) : Exception(ComposeMessage(#Name, text)) {}         \
    }
