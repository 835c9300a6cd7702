// Hover, completion, definition and document symbols. Each works on the
// stored text of one document, parsed afresh per request.
#include <string>

#include "json/json_value.h"
#include "lexer/lexer.h"
#include "loader/loader.h"
#include "lsp/server/params.h"
#include "lsp/server/positions.h"
#include "lsp/server/server.h"
#include "lsp/server/uri.h"
#include "lsp/server/vocabulary.h"
#include "parser/parser.h"
#include "platform/utf8.h"
#include "runtime/unicode.h"

namespace orlith::lsp {

namespace {

// Copies the URI out of params, so it is kept after the JSON goes away. None when params are
// absent or carry no document URI.
std::optional<std::string> uri_copy(const std::optional<JsonValue>& params) {
    const std::string* uri = params ? lsp::document_uri(*params) : nullptr;
    if (!uri) return std::nullopt;
    return *uri;
}

// Any lexer or parser failure gives none, and its message is dropped; callers then answer with
// null or an empty list.
std::optional<Program> parse_text(std::string_view text) {
    auto tokens = Lexer(std::string(text)).tokenize();
    if (!tokens) return std::nullopt;
    auto program = Parser(std::move(tokens).value()).parse_program();
    if (!program) return std::nullopt;
    return std::move(program).value();
}

// The document's program with its includes expanded; the unexpanded program
// when expansion fails; none when the text does not parse.
std::optional<Program> build_program(std::string_view uri, std::string_view text) {
    std::optional<Program> program = parse_text(text);
    if (!program) return std::nullopt;
    // Relative includes resolve against the document's folder, or against "." when the URI's path
    // has no parent.
    std::filesystem::path base = uri_to_path(uri).parent_path();
    if (base.empty()) base = ".";
    // Called here without builtin module texts or a trace, unlike the diagnostics check.
    Result<Program> expanded = loader::resolve_includes(*program, base);
    if (expanded) return std::move(expanded).value();
    // Falling back keeps the document's own declarations available to hover and completion when an
    // include cannot be expanded.
    return program;
}

// "a: Int, b: List[Int]"
std::string parameter_list(const std::vector<Param>& params) {
    std::string out;
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i > 0) out += ", ";
        out += params[i].name + ": " + params[i].type_annotation.to_string();
    }
    return out;
}

std::string return_display(const FunctionDecl& fn) {
    // A function with no declared return type is shown as Void.
    return fn.return_type ? fn.return_type->to_string() : "Void";
}

// The first function or struct item of `program` named `word`.
const Item* find_declaration(const Program& program, std::string_view word) {
    // Items are searched in program order, and the first function or struct whose name matches
    // wins.
    for (const Item& item : program.items) {
        if (const auto* fn = item.as<FunctionDecl>(); fn && fn->name == word) return &item;
        if (const auto* st = item.as<StructDecl>(); st && st->name == word) return &item;
    }
    return nullptr;
}

// Expects a function or struct item, as find_declaration returns; anything else reaches the
// unchecked StructDecl dereference below.
std::string hover_text(const Item& item) {
    if (const auto* fn = item.as<FunctionDecl>()) {
        // For example, "fn add(a: Int, b: Int) -> Int" inside an orlith code fence, followed by
        // the italic note.
        return "```orlith\nfn " + fn->name + "(" + parameter_list(fn->params) + ") -> " +
               return_display(*fn) + "\n```\n*User-defined function in this file*";
    }
    const auto& st = *item.as<StructDecl>();
    std::string fields;
    // Each field goes on its own line, indented four spaces. A struct with no fields leaves an
    // empty line before the closing fence.
    for (std::size_t i = 0; i < st.fields.size(); ++i) {
        if (i > 0) fields += "\n";
        fields += "    " + st.fields[i].name + ": " + st.fields[i].type_annotation.to_string();
    }
    return "```orlith\nstruct " + st.name + ":\n" + fields + "\n```\n*User-defined struct in this file*";
}

// The JSON writer takes doubles, so the integer kinds are converted.
JsonValue num(std::int64_t n) { return json::num_val(static_cast<double>(n)); }

// A word character is an underscore or any code point runtime::unicode::is_alphanumeric accepts.
bool is_word_character(char32_t cp) { return cp == U'_' || runtime::unicode::is_alphanumeric(cp); }

// The word a position request points at, in the open document it names.
struct WordAt {
    std::string uri;
    // Points into the server's documents map, so it is valid only while that entry is not replaced
    // or erased.
    const std::string* text;
    std::string word;
};

// None when params lack a valid position, when the document is not open, or when no word lies at
// that position.
std::optional<WordAt> word_at(const std::unordered_map<std::string, std::string>& documents,
                              const std::optional<JsonValue>& params) {
    auto position = parse_position_params(params);
    if (!position) return std::nullopt;
    // Bound by reference so the uri can be moved into the result.
    auto& [uri, line, character] = *position;
    const auto it = documents.find(uri);
    if (it == documents.end()) return std::nullopt;
    std::optional<std::string> word = get_word_at_pos(it->second, line, character);
    if (!word) return std::nullopt;
    return WordAt{std::move(uri), &it->second, std::move(*word)};
}

}  // namespace

// Returns the URI with a pointer to the stored text; the pointer lives only as long as the map
// entry does.
std::optional<std::pair<std::string, const std::string*>> LspServer::find_document(
    const std::optional<JsonValue>& params) const {
    std::optional<std::string> uri = uri_copy(params);
    if (!uri) return std::nullopt;
    const auto it = documents.find(*uri);
    if (it == documents.end()) return std::nullopt;
    return std::make_pair(std::move(*uri), &it->second);
}

std::optional<std::tuple<std::string, std::int64_t, std::int64_t>> parse_position_params(
    const std::optional<JsonValue>& params) {
    std::optional<std::string> uri = uri_copy(params);
    if (!uri) return std::nullopt;
    const JsonValue* position = non_empty_object(*params, "position");
    if (!position) return std::nullopt;
    const JsonValue* line = position->get("line");
    const JsonValue* character = position->get("character");
    // Both members must be numbers. Negative values pass here and are rejected in get_word_at_pos.
    if (!line || !line->is_number() || !character || !character->is_number()) return std::nullopt;
    return std::make_tuple(std::move(*uri), json::number_to_i64(*line->as_number()),
                           json::number_to_i64(*character->as_number()));
}

std::optional<std::string> get_word_at_pos(std::string_view text, std::int64_t line, std::int64_t character) {
    // line indexes the rows of the text. character counts UTF-16 code units and is turned into a
    // code-point index by character_at_utf16.
    if (line < 0 || character < 0) return std::nullopt;
    const LineIndex lines(text);
    const std::optional<std::string_view> row = lines.line(static_cast<std::uint64_t>(line));
    if (!row) return std::nullopt;
    const std::optional<std::size_t> index = character_at_utf16(*row, static_cast<std::uint64_t>(character));
    if (!index) return std::nullopt;

    // The row is decoded into code points, each paired with its byte offset, so word bounds found
    // on code points can be cut out of the UTF-8 bytes.
    std::vector<char32_t> chars;
    std::vector<std::size_t> offsets;  // byte offset of each character, plus the end
    for (std::size_t pos = 0; pos < row->size();) {
        offsets.push_back(pos);
        chars.push_back(utf8::decode(*row, pos));
    }
    offsets.push_back(row->size());
    // A position on a space or on punctuation gives no word.
    if (!is_word_character(chars[*index])) return std::nullopt;
    std::size_t first = *index;
    // last is exclusive. The extra end offset makes offsets[last] valid when the word reaches the
    // row's end. For example, in "fo_o bar" at index 1, the bounds become 0 and 4, giving "fo_o".
    std::size_t last = *index + 1;
    while (first > 0 && is_word_character(chars[first - 1])) --first;
    while (last < chars.size() && is_word_character(chars[last])) ++last;
    return std::string(row->substr(offsets[first], offsets[last] - offsets[first]));
}

// Builds a LineIndex over `text` on each call, so the span is converted against exactly that text.
JsonValue make_location(std::string_view uri, std::string_view text, const Span& span) {
    const LineIndex lines(text);
    return json::obj({{"uri", json::str_val(uri)}, {"range", span_to_lsp_range(lines, span)}});
}

JsonValue LspServer::handle_hover(const std::optional<JsonValue>& params) const {
    const std::optional<WordAt> at = word_at(documents, params);
    if (!at) return JsonValue::null();
    const std::string& word = at->word;

    std::string text;
    // Fixed markdown for a built-in word takes precedence over a user declaration of the same
    // name, and then the document is not parsed at all.
    if (const std::optional<std::string_view> fixed = hover_markdown(word)) {
        text = *fixed;
    } else {
        // When expansion succeeds, the expanded program is searched, so hover can also show
        // declarations from included files.
        const std::optional<Program> program = build_program(at->uri, *at->text);
        if (!program) return JsonValue::null();
        const Item* item = find_declaration(*program, word);
        if (!item) return JsonValue::null();
        text = hover_text(*item);
    }
    return json::obj(
        {{"contents", json::obj({{"kind", json::str_val("markdown")}, {"value", json::str_val(text)}})}});
}

std::vector<JsonValue> LspServer::handle_completion(const std::optional<JsonValue>& params) const {
    std::vector<JsonValue> items;
    // Items come in a fixed order: keywords, built-in types, builtins and standard modules, then
    // the document's own functions and structs. The built-in items are returned even when no open
    // document is named or its text does not parse.
    for (const KeywordCompletion& k : keyword_completions()) {
        items.push_back(json::obj({{"label", json::str_val(k.label)},
                                   {"kind", num(kind::kKeywordItem)},
                                   {"detail", json::str_val("Orlith Keyword")},
                                   {"documentation", json::str_val(k.snippet)}}));
    }
    for (std::string_view type : type_completions()) {
        items.push_back(json::obj({{"label", json::str_val(type)},
                                   {"kind", num(kind::kTypeItem)},
                                   {"detail", json::str_val("Built-in Type")}}));
    }
    for (const BuiltinCompletion& b : builtin_completions()) {
        items.push_back(json::obj({{"label", json::str_val(b.label)},
                                   {"kind", num(kind::kFunctionItem)},
                                   {"detail", json::str_val(b.signature)},
                                   {"documentation", json::str_val(b.description)}}));
    }
    for (std::string_view module : standard_module_completions()) {
        items.push_back(json::obj(
            {{"label", json::str_val(module)},
             {"kind", num(kind::kModuleItem)},
             {"detail", json::str_val("Orlith Standard Module")},
             {"documentation", json::str_val("Import with: `include \"" + std::string(module) + "\"`")}}));
    }

    const auto document = find_document(params);
    if (!document) return items;
    // When expansion succeeds, functions and structs from includes are offered as well.
    const std::optional<Program> program = build_program(document->first, *document->second);
    if (!program) return items;
    for (const Item& item : program->items) {
        if (const auto* fn = item.as<FunctionDecl>()) {
            items.push_back(
                json::obj({{"label", json::str_val(fn->name)},
                           {"kind", num(kind::kFunctionItem)},
                           {"detail", json::str_val("fn " + fn->name + "(" + parameter_list(fn->params) +
                                                    ") -> " + return_display(*fn))},
                           {"documentation", json::str_val("User-defined Function")}}));
        } else if (const auto* st = item.as<StructDecl>()) {
            items.push_back(json::obj({{"label", json::str_val(st->name)},
                                       {"kind", num(kind::kStructItem)},
                                       {"detail", json::str_val("struct " + st->name)},
                                       {"documentation", json::str_val("User-defined Struct")}}));
        }
    }
    return items;
}

JsonValue LspServer::handle_definition(const std::optional<JsonValue>& params) const {
    const std::optional<WordAt> at = word_at(documents, params);
    if (!at) return JsonValue::null();
    const std::string& word = at->word;
    // Includes are not expanded here, so only declarations written in this document are found and
    // the location always uses its URI; a name from an include gives null.
    const std::optional<Program> program = parse_text(*at->text);
    if (!program) return JsonValue::null();
    const Item* item = find_declaration(*program, word);
    if (!item) return JsonValue::null();
    return make_location(at->uri, *at->text, item->span());
}

std::vector<JsonValue> LspServer::handle_document_symbols(const std::optional<JsonValue>& params) const {
    std::vector<JsonValue> symbols;
    const auto document = find_document(params);
    if (!document) return symbols;
    // Symbols come from the unexpanded text, so included declarations are not listed.
    const std::optional<Program> program = parse_text(*document->second);
    if (!program) return symbols;
    // One LineIndex serves every item's range.
    const LineIndex lines(*document->second);
    for (const Item& item : program->items) {
        std::string name;
        std::string detail;
        int symbol_kind = 0;
        if (const auto* fn = item.as<FunctionDecl>()) {
            name = fn->name;
            detail = "(" + parameter_list(fn->params) + ") -> " + return_display(*fn);
            symbol_kind = kind::kFunctionSymbol;
        } else if (const auto* st = item.as<StructDecl>()) {
            name = st->name;
            detail = "struct";
            symbol_kind = kind::kStructSymbol;
        } else {
            // Items other than functions and structs get no symbol.
            continue;
        }
        // The whole item span serves as both range and selectionRange.
        JsonValue range = span_to_lsp_range(lines, item.span());
        symbols.push_back(json::obj({{"name", json::str_val(name)},
                                     {"detail", json::str_val(detail)},
                                     {"kind", num(symbol_kind)},
                                     {"range", range},
                                     {"selectionRange", range}}));
    }
    return symbols;
}

}  // namespace orlith::lsp
