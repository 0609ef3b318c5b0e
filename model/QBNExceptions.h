#pragma once

#include "Exception.h"

// The quest file model's own exceptions. Without a text the message is the
// class name; with a text t it is the class name, " : " and t.
LANTERN_DECLARE_EXCEPTION(EBadFileName);
LANTERN_DECLARE_EXCEPTION(EFileError);
LANTERN_DECLARE_EXCEPTION(EEndOfFile);
LANTERN_DECLARE_EXCEPTION(EQBNUnexpected);
