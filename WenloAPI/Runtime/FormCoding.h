#pragma once

// URL-encoded form bodies (the OAuth token endpoints), read and written
// through the same key tables as JSON: every value of a form is text.

#include "Coding.h"

namespace wenlo::Wire {

// "a=1&b=two+words" as a JSON object of texts; a repeated name keeps its
// last value. Throws DecodingError (data corrupted) for a malformed pair.
JsonObject readForm(QByteArrayView bytes);
// The texts of an object as a form, in its key order; values that are not
// texts are written as their JSON text.
QByteArray writeForm(const JsonObject &object);

template <Record T>
T fromForm(QByteArrayView bytes)
{
    Decoder decoder;
    T value {};
    if (!Coding<T>::decodeFrom(readForm(bytes), decoder, value))
        throw decoder.takeError();
    return value;
}

template <Record T>
QByteArray toForm(const T &value)
{
    JsonObject object;
    Coding<T>::encodeInto(object, value);
    return writeForm(object);
}

} // namespace wenlo::Wire
