#pragma once

// The JSON bodies that operations declare inline rather than as shared
// schemas. Each is declared once: beside its operation (Workspace.h,
// OAuth.h, ...) or, where several operation files share a header, in one of
// the *Payloads.h headers. There each operation's namespace
// (Operations::ListObjects, ...) holds its payloads under flat names, for its
// Input and Output types to name:
//
//   InputJsonPayload      the JSON request body      (Input.Body.JsonPayload)
//   OkJsonPayload, CreatedJsonPayload
//                         the JSON body of a status  (Output.Ok.Body.JsonPayload, ...)
//   QueryStatusPayload, QueryKindPayload
//                         enumerations of query parameters
//
// Request bodies are closed records (an undeclared key fails), response
// bodies open ones, unless an operation says otherwise.

#include "WenloAPI/Runtime/Conformance.h"
#include "WenloAPI/Runtime/OperationInput.h"

namespace wenlo::Operations {

WENLO_WIRE_OPERATORS

} // namespace wenlo::Operations
