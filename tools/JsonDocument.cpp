#include "JsonDocument.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::size_t ShownBytes = 60;

// The parser's out_of_range error for a number that no number type holds.
constexpr int NumberOverflow = 406;

// Builds the document from the parser's events. Every container open on the
// way to the value being read is on the stack, with what names the value
// inside it (the last key, or the index of the element), so the JSON path of
// a refusal is known wherever it happens.
class TBuilder : public nlohmann::json_sax<TJson> {
  public:
    explicit TBuilder(std::size_t maxDepth) : FMaxDepth(maxDepth) {}

    bool null() override { return Put(TJson(nullptr)); }
    bool boolean(bool value) override { return Put(TJson(value)); }
    bool number_integer(number_integer_t value) override { return Put(TJson(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Put(TJson(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Put(TJson(value)); }
    bool string(string_t& value) override { return Put(TJson(std::move(value))); }
    bool binary(binary_t& value) override { return Put(TJson::binary(std::move(value))); }

    bool start_object(std::size_t) override { return Open(TJson::object()); }
    bool start_array(std::size_t) override { return Open(TJson::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        TLevel& level = FStack.back();
        level.Key = name;
        level.HasKey = true;
        if (!level.Keys.insert(std::move(name)).second)
            return Refuse(PathHere(),
                          "field given twice (each field of an object must appear once)");
        return true;
    }

    bool parse_error(std::size_t, const std::string& lastToken,
                     const nlohmann::detail::exception& error) override {
        if (error.id == NumberOverflow)
            return Refuse(PathHere(), "number too large for any field: " + ShownText(lastToken));
        std::string why = error.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto tag = why.find("] "); why.rfind("[json.exception.", 0) == 0 && tag != why.npos)
            why.erase(0, tag + 2);
        FSyntax = ShownText(why);
        return false;
    }

    TJson Result() {
        if (FRefusal)
            throw *FRefusal;
        if (FSyntax)
            throw Exception("not a JSON document: " + *FSyntax);
        return std::move(FRoot);
    }

  private:
    struct TLevel {
        TJson* Value;
        std::unordered_set<std::string> Keys; // objects: the names seen
        std::string Key;                      // objects: the last name
        bool HasKey = false;
        std::size_t Index = 0; // arrays: the element being read
    };

    std::string PathHere() const {
        std::string path = "$";
        for (const TLevel& level : FStack) {
            if (level.Value->is_array())
                path += "[" + std::to_string(level.Index) + "]";
            else if (level.HasKey)
                path += "." + ShownText(level.Key);
        }
        return path;
    }

    bool Refuse(const std::string& path, const std::string& reason) {
        FRefusal.emplace(path, reason);
        return false;
    }

    // Adds a value where the parser is; returns where it went.
    TJson* Place(TJson&& value) {
        if (FStack.empty()) {
            FRoot = std::move(value);
            return &FRoot;
        }
        TLevel& level = FStack.back();
        if (level.Value->is_array()) {
            auto& elements = level.Value->get_ref<TJson::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        // The name is known to be new in this object: append without the
        // object's own search for it, which grows with every field.
        auto& fields = level.Value->get_ref<TJson::object_t&>();
        fields.TJson::object_t::Container::emplace_back(level.Key, std::move(value));
        return &fields.back().second;
    }

    void Advance() {
        if (!FStack.empty() && FStack.back().Value->is_array())
            ++FStack.back().Index;
    }

    bool Put(TJson&& value) {
        Place(std::move(value));
        Advance();
        return true;
    }

    bool Open(TJson&& container) {
        if (FStack.size() + 1 > FMaxDepth)
            return Refuse(PathHere(), "nested deeper than a quest document (at most " +
                                          std::to_string(FMaxDepth) + " levels)");
        TJson* placed = Place(std::move(container));
        FStack.push_back({placed, {}, {}, false, 0});
        return true;
    }

    bool Close() {
        FStack.pop_back();
        Advance();
        return true;
    }

    std::size_t FMaxDepth;
    TJson FRoot;
    std::vector<TLevel> FStack;
    std::optional<EBadQuestJson> FRefusal;
    std::optional<std::string> FSyntax;
};

} // namespace

TJson ReadQuestJson(std::string_view text, std::size_t maxDepth) {
    TBuilder builder(maxDepth);
    TJson::sax_parse(text.begin(), text.end(), &builder);
    return builder.Result();
}

std::string ShownText(std::string_view text) {
    if (text.size() <= ShownBytes + 20)
        return std::string(text);
    return std::string(text.substr(0, ShownBytes)) + "... (" + std::to_string(text.size()) +
           " bytes in all)";
}

std::string ShownValue(const TJson& value) {
    return ShownText(value.dump());
}
