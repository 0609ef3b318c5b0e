/*
 * Joins class name and text, as in "EBadMaskType : Not Hex Character."
 */
#include "Exception.h"

std::string ComposeMessage(const char* className, const std::string& text) {
    std::string message(className);
    message += " : ";
    message += text;
    return message;
}
