#pragma once

// Typed values: the values of business objects and records, each a JSON
// object whose "t" names its kind, and the map from field key to one value
// or a list of values.

#include "WenloAPI/Schemas/ObjectCatalogue.h"

namespace wenlo::Components::Schemas {

// A decimal amount with its unit; the amount stays the text it came as.
struct Measure {
    QString value;
    QString unit;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"value", &Measure::value), Wire::key(u"unit", &Measure::unit));
    }
};

// Each kind record carries its own "t": whatever it holds is what is written.

struct AddressValue {
    QString t = QStringLiteral("address");
    std::optional<QList<QString>> lines;
    std::optional<QString> postalCode;
    std::optional<QString> city;
    std::optional<QString> region;
    std::optional<QString> country;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"t", &AddressValue::t), Wire::key(u"lines", &AddressValue::lines),
                          Wire::key(u"postal_code", &AddressValue::postalCode),
                          Wire::key(u"city", &AddressValue::city), Wire::key(u"region", &AddressValue::region),
                          Wire::key(u"country", &AddressValue::country));
    }
};

struct BoolValue {
    QString t = QStringLiteral("bool");
    bool v = false;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"t", &BoolValue::t), Wire::key(u"v", &BoolValue::v));
    }
};

// The calendar date stays text: nothing parses it here.
struct DateValue {
    QString t = QStringLiteral("date");
    QString v;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"t", &DateValue::t), Wire::key(u"v", &DateValue::v));
    }
};

struct DateTimeValue {
    QString t = QStringLiteral("datetime");
    QDateTime v;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"t", &DateTimeValue::t), Wire::key(u"v", &DateTimeValue::v));
    }
};

struct EnumValue {
    QString t = QStringLiteral("enum");
    QString v;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"t", &EnumValue::t), Wire::key(u"v", &EnumValue::v));
    }
};

struct IdentifierValue {
    QString t = QStringLiteral("identifier");
    IdentifierScheme scheme = IdentifierScheme::email;
    std::optional<QString> country;
    QString v;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"t", &IdentifierValue::t), Wire::key(u"scheme", &IdentifierValue::scheme),
                          Wire::key(u"country", &IdentifierValue::country), Wire::key(u"v", &IdentifierValue::v));
    }
};

struct MoneyValue {
    QString t = QStringLiteral("money");
    QString amount;
    QString currency;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"t", &MoneyValue::t), Wire::key(u"amount", &MoneyValue::amount),
                          Wire::key(u"currency", &MoneyValue::currency));
    }
};

struct NumberValue {
    QString t = QStringLiteral("number");
    QString v;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"t", &NumberValue::t), Wire::key(u"v", &NumberValue::v));
    }
};

struct QuantityValue {
    QString t = QStringLiteral("quantity");
    QString value;
    QString unit;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"t", &QuantityValue::t), Wire::key(u"value", &QuantityValue::value),
                          Wire::key(u"unit", &QuantityValue::unit));
    }
};

struct RefValue {
    QString t = QStringLiteral("ref");
    std::optional<QString> sourceObject;
    QString externalId;
    std::optional<Measure> quantity;
    std::optional<QString> validFrom;
    std::optional<QString> validTo;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"t", &RefValue::t), Wire::key(u"source_object", &RefValue::sourceObject),
                          Wire::key(u"external_id", &RefValue::externalId),
                          Wire::key(u"quantity", &RefValue::quantity),
                          Wire::key(u"valid_from", &RefValue::validFrom), Wire::key(u"valid_to", &RefValue::validTo));
    }
};

struct TextValue {
    QString t = QStringLiteral("text");
    QString v;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"t", &TextValue::t), Wire::key(u"v", &TextValue::v));
    }
};

// One value of one of the eleven kinds, chosen by "t". The alternatives'
// order is their order of matching and their position in the hash.
struct TypedValue : Wire::OneOf<AddressValue, BoolValue, DateValue, DateTimeValue, EnumValue, IdentifierValue,
                                MoneyValue, NumberValue, QuantityValue, RefValue, TextValue> {
    using OneOf::OneOf;

    static constexpr QStringView wireDiscriminatorKey = u"t";
    static constexpr std::array<QStringView, 11> wireDiscriminatorValues {
        u"address", u"bool",  u"date",   u"datetime", u"enum", u"identifier",
        u"money",   u"number", u"quantity", u"ref",   u"text"};
};

// The values of an object or a record by field key: one typed value, or a
// list of them (a list of one is not the same value as that one value).
struct Values {
    struct AdditionalPropertiesPayload : Wire::OneOf<TypedValue, QList<TypedValue>> {
        using OneOf::OneOf;
    };

    QMap<QString, AdditionalPropertiesPayload> additionalProperties;

    static constexpr auto wireKeys() { return Wire::keys(Wire::otherKeys(&Values::additionalProperties)); }
};

} // namespace wenlo::Components::Schemas
