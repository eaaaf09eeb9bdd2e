#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

// Option lists of method, parameter and property entries: [Key="value", Key="value"].
namespace soap {

using Option = std::pair<QString, QString>;

// Empty when there is no option.
QString OptionText(std::initializer_list<Option> options);
// The value of a key, or an empty text when the list does not carry it.
QString OptionValue(const QString& text, const QString& key);

}  // namespace soap
