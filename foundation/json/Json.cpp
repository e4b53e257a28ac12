#include "foundation/json/Json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace ZantraUtils {
namespace {

using Value = Json::Value;

// Builds the value tree from the parser's events, so that each number can be typed by how it was
// written, and stops at the depth bound.
class Builder final : public nlohmann::json_sax<Value> {
  public:
    Value root;
    bool failed = false;

    bool null() override { return Put(Value(nullptr)); }
    bool boolean(bool v) override { return Put(Value(v)); }
    bool number_integer(number_integer_t v) override { return Put(Value(static_cast<std::int64_t>(v))); }
    bool number_unsigned(number_unsigned_t v) override {
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Put(Value(static_cast<std::int64_t>(v)));
        return Put(Value(static_cast<double>(v)));
    }
    bool number_float(number_float_t v, const string_t& text) override {
        if (text.find('.') == string_t::npos && std::isfinite(v) && v == std::trunc(v) && v >= -0x1p63 &&
            v < 0x1p63)
            return Put(Value(static_cast<std::int64_t>(v)));
        return Put(Value(static_cast<double>(v)));
    }
    bool string(string_t& v) override { return Put(Value(std::move(v))); }
    bool binary(binary_t&) override { return Fail(); }

    bool start_object(std::size_t) override { return Open(Value::object()); }
    bool key(string_t& name) override {
        slot_ = &(*stack_.back())[std::move(name)];
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Value::array()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return Fail();
    }

  private:
    bool Fail() {
        failed = true;
        return false;
    }

    Value* Place(Value v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Value& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }

    bool Put(Value v) {
        Place(std::move(v));
        return true;
    }

    bool Open(Value container) {
        if (static_cast<int>(stack_.size()) >= Json::MaxDepth) return Fail();
        // A container is filled in place: its parent takes nothing else until it is closed, so the
        // pointer stays good.
        stack_.push_back(Place(std::move(container)));
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    std::vector<Value*> stack_;
    Value* slot_ = nullptr;
};

}  // namespace

Json::Value Json::Deserialize(std::string_view text) {
    // No JSON text holds a raw NUL, and the parser would take one as the end of its input.
    if (text.find('\0') != std::string_view::npos) return Value();
    Builder builder;
    bool ok = false;
    try {
        ok = Value::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok || builder.failed) return Value();
    return std::move(builder.root);
}

Json::Value Json::Deserialize(const char* text) {
    if (!text) return Value();
    return Deserialize(std::string_view(text));
}

}  // namespace ZantraUtils
