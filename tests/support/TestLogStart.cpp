// Linked into every test program, so that each one records its log.

#include "TestLog.h"

#include <QCoreApplication>

Q_COREAPP_STARTUP_FUNCTION(wenlo::test::startTestLog)
