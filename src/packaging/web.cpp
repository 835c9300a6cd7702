/*
 * Builds a web project folder around a program's C source so that Emscripten can compile it to a
 * page with a canvas. generate_web_scaffold creates the folder, copies the source to main.c, then
 * writes index.html from page_text and two fixed build scripts. page_text fills a page template
 * from the options, with CSS from style_rules. The title is HTML-escaped where it appears as
 * markup and JavaScript-escaped inside the script element. Each step returns at its first failure
 * with its own message, so a failed run can leave the files already written in place.
 */
#include "packaging/web.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "packaging/bundle_files.h"

namespace orlith::packaging::web {

namespace fs = std::filesystem;

namespace {

// A JavaScript string between double quotes inside a script element.
std::string js_string_text(std::string_view text) {
    // Backslash and double quote get a backslash so the text cannot end the quoted string. A raw
    // CR or LF would end the JavaScript string literal, so they become \r and \n. Example: a"b<c
    // becomes a\"b\x3Cc.
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '<') {
            // Writing "<" as \x3C keeps text such as "</script>" from closing the script element,
            // while the string's value stays the same.
            out += "\\x3C";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

using Rule = std::pair<const char*, std::vector<const char*>>;

// Each rule is a selector with its declarations. Selectors are indented eight spaces and
// declarations twelve, so the CSS nests under the <style> tag that page_text writes. Example:
// {"h1", {"font-size: 16px"}} renders as "        h1 {", then "            font-size: 16px;", then
// "        }".
std::string style_rules() {
    const std::vector<Rule> rules = {
        {"*", {"box-sizing: border-box", "margin: 0", "padding: 0"}},
        {"body",
         {"background: #0f172a", "color: #f8fafc",
          "font-family: -apple-system, BlinkMacSystemFont, \"Segoe UI\", Roboto, sans-serif", "display: flex",
          "flex-direction: column", "align-items: center", "justify-content: center", "min-height: 100vh",
          "overflow: hidden"}},
        {"header",
         {"position: absolute", "top: 16px", "left: 24px", "display: flex", "align-items: center", "gap: 12px",
          "z-index: 10"}},
        {".badge",
         {"background: #06b6d4", "color: #0f172a", "font-size: 11px", "font-weight: 700", "padding: 3px 8px",
          "border-radius: 9999px", "text-transform: uppercase", "letter-spacing: 0.05em"}},
        {"h1", {"font-size: 16px", "font-weight: 600", "color: #e2e8f0"}},
        {"#canvas-container",
         {"position: relative", "box-shadow: 0 25px 50px -12px rgba(0, 0, 0, 0.7)", "border: 1px solid #334155",
          "border-radius: 8px", "overflow: hidden", "background: #000"}},
        {"canvas", {"display: block", "outline: none", "image-rendering: pixelated"}},
        {"#status", {"position: absolute", "bottom: 16px", "font-size: 12px", "color: #64748b"}},
    };
    std::string out;
    for (const auto& [selector, declarations] : rules) {
        out += std::string("        ") + selector + " {\n";
        for (const char* d : declarations) out += std::string("            ") + d + ";\n";
        out += "        }\n";
    }
    return out;
}

std::string page_text(const WebPackageOptions& o) {
    // The escaped title is used only in the <title> and <h1> markup. Script contents are not
    // HTML-decoded, so the status string at the script block runs the raw title through
    // js_string_text instead.
    const std::string title = html_escape(o.title);
    std::string t;
    t += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n    <meta charset=\"UTF-8\">\n";
    t += "    <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n";
    t += "    <title>" + title + "</title>\n";
    t += "    <style>\n" + style_rules() + "    </style>\n</head>\n<body>\n";
    t += "    <header>\n        <span class=\"badge\">Orlith WASM</span>\n";
    t += "        <h1>" + title + "</h1>\n    </header>\n\n";
    t += "    <div id=\"canvas-container\">\n";
    // Width and height are unsigned, so std::to_string yields plain digits for the canvas
    // attributes; the options default to 800 by 600.
    t += "        <canvas id=\"canvas\" width=\"" + std::to_string(o.width) + "\" height=\"" + std::to_string(o.height) +
         "\" tabindex=\"1\"></canvas>\n";
    t += "    </div>\n\n";
    t += "    <div id=\"status\">Powered by Orlith Native WebAssembly Runtime</div>\n\n";
    // The global Module object is defined in a plain script before main.js, which is loaded with
    // async at the end of the body. The Emscripten-generated main.js reads Module for its canvas
    // and its print and printErr hooks, and once the runtime starts it replaces the status text.
    t += "    <script>\n        var Module = {\n";
    t += "            canvas: document.getElementById('canvas'),\n";
    t += "            onRuntimeInitialized: function() {\n";
    t += "                console.log(\"Orlith WebAssembly runtime initialized.\");\n";
    t += "                var status = document.getElementById('status');\n";
    t += "                if (status) status.innerText = \"Running: " + js_string_text(o.title) + "\";\n";
    t += "            },\n            print: function(text) {\n";
    t += "                console.log(\"[Orlith]\", text);\n";
    t += "            },\n            printErr: function(text) {\n";
    t += "                console.error(\"[Orlith Error]\", text);\n";
    t += "            }\n        };\n    </script>\n";
    t += "    <script async src=\"main.js\"></script>\n</body>\n</html>\n";
    return t;
}

// Parentheses in echo lines inside a cmd block are escaped: a bare ")" would
// end the block.
constexpr const char* kBuildBat =
    "@echo off\n"
    "echo Compiling Orlith to WebAssembly via Emscripten...\n"
    "where emcc >nul 2>nul\n"
    "if %ERRORLEVEL% neq 0 (\n"
    "    echo ERROR: 'emcc' compiler not found in PATH.\n"
    "    echo Please install Emscripten SDK ^(emsdk^) from https://emscripten.org/docs/getting_started/downloads.html\n"
    "    exit /b 1\n"
    ")\n"
    "\n"
    "emcc main.c -O2 -s WASM=1 -s ALLOW_MEMORY_GROWTH=1 -s USE_GLFW=0 -s EXPORTED_RUNTIME_METHODS=\"['ccall','cwrap']\" -o main.js\n"
    "if %ERRORLEVEL% equ 0 (\n"
    "    echo WebAssembly build successful! Open index.html in a local web server ^(e.g. python -m http.server^).\n"
    ")\n";

// set -e stops the script when emcc fails, so the success message prints only after a good build;
// the batch script tests ERRORLEVEL for the same effect.
constexpr const char* kBuildSh =
    "#!/usr/bin/env bash\n"
    "set -e\n"
    "echo \"Compiling Orlith to WebAssembly via Emscripten...\"\n"
    "if ! command -v emcc &> /dev/null; then\n"
    "    echo \"ERROR: 'emcc' compiler not found in PATH.\"\n"
    "    echo \"Please install and activate Emscripten SDK (emsdk).\"\n"
    "    exit 1\n"
    "fi\n"
    "\n"
    "emcc main.c -O2 -s WASM=1 -s ALLOW_MEMORY_GROWTH=1 -s USE_GLFW=0 -s EXPORTED_RUNTIME_METHODS=\"['ccall','cwrap']\" -o main.js\n"
    "echo \"WebAssembly build successful! Serve with 'python3 -m http.server' or any static server.\"\n";

}  // namespace

// These four names match the files generate_web_scaffold writes, so a file added to or renamed
// there must also change here.
std::vector<fs::path> scaffold_files() { return {"main.c", "index.html", "build_web.bat", "build_web.sh"}; }

// The folder is created first because every later step writes inside it. Copying goes through
// copy_unless_same so that a c_source that already is bundle/main.c is not copied onto itself. On
// success the bundle path is returned unchanged.
Result<fs::path> generate_web_scaffold(const fs::path& c_source, const fs::path& bundle,
                                       const WebPackageOptions& options) {
    if (auto r = create_folders(bundle, "Failed to create Web output directory: {}"); !r) return err(r.error());
    if (auto r = copy_unless_same(c_source, bundle / "main.c", "Failed to copy C source into Web directory: {}"); !r)
        return err(r.error());
    if (auto r = write_text(bundle / "index.html", page_text(options), "Failed to write index.html: {}"); !r)
        return err(r.error());
    if (auto r = write_text(bundle / "build_web.bat", kBuildBat, "Failed to write build_web.bat: {}"); !r)
        return err(r.error());
    if (auto r = write_text(bundle / "build_web.sh", kBuildSh, "Failed to write build_web.sh: {}"); !r)
        return err(r.error());
    return bundle;
}

}  // namespace orlith::packaging::web
