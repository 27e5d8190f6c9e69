#include "platform/ToolCaches.hpp"

namespace dorvale {

const std::set<std::string, std::less<>>& toolCacheNames() {
    static const std::set<std::string, std::less<>> names = {
        // Python packages, environments and models.
        "pip",
        "pipenv",
        "pypoetry",
        "uv",
        "huggingface",
        "torch",
        "whisper",
        "pre-commit",
        // Browsers and drivers fetched for tests.
        "ms-playwright",
        "puppeteer",
        "cypress",
        "selenium",
        // Build caches.
        "go-build",
        "bazel",
        "ccache",
        "sccache",
        // JavaScript and other package managers.
        "yarn",
        "pnpm",
        "npm",
        "node-gyp",
        "electron",
        "deno",
        "coursier",
    };
    return names;
}

} // namespace dorvale
