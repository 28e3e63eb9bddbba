#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace varnock {

// Why something the platform was asked for did not happen, in the platform's own words.
struct Failure {
    std::string reason;
};

// A value, or the failure that stands where it would be. Reads like std::optional, so that a
// caller that only asks whether it worked needs no more than one would.
template <typename Value> class Result {
public:
    Result(Value value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    Value& operator*() { return std::get<0>(m_state); }
    const Value& operator*() const { return std::get<0>(m_state); }
    Value* operator->() { return &std::get<0>(m_state); }
    const Value* operator->() const { return &std::get<0>(m_state); }

    std::optional<Value> valueOrNone() const& {
        return has_value() ? std::optional<Value>(**this) : std::nullopt;
    }

    // As for std::optional: two failures are equal whatever their reasons.
    friend bool operator==(const Result& left, const Result& right) {
        return left.valueOrNone() == right.valueOrNone();
    }
    friend bool operator==(const Result& left, const Value& right) {
        return left.has_value() && *left == right;
    }

    // Only for a result that holds no value.
    const std::string& reason() const { return std::get<1>(m_state).reason; }

private:
    std::variant<Value, Failure> m_state;
};

} // namespace varnock
