#pragma once

#include <memory>
#include <string>

class RenderDriver;

// Which render driver draws, decided as video starts. BLOOPLAND_RENDERER=gl or =software names
// one. Otherwise OpenGL draws when the display offers a GL whose renderer is not a software
// rasteriser (Mesa's llvmpipe, softpipe or swrast), and the software driver when it is one, or
// when the display has no GLX, no GL visual or no context to give. A helper program beside the
// game's own (bloopland-gl-check) makes the context and answers the renderer's name, so that
// the game never loads a GL driver it will not draw with; when the helper cannot be run, OpenGL
// is tried, with the software driver behind it should its window fail.
struct RendererChoice {
    enum class Renderer { GL, Software };

    Renderer renderer = Renderer::GL;
    // Named by BLOOPLAND_RENDERER: no other driver stands behind it.
    bool forced = false;
    // Why, in a few words (the helper's answer, or the setting).
    std::string reason;

    // The choice for this process: the setting, else the helper's answer.
    static RendererChoice make();
    // The choice the setting's value (null when unset) and the helper at helperPath make; the
    // helper is run only when the setting does not decide, and given timeoutMs to answer.
    static RendererChoice make(const char* setting, const std::string& helperPath, int timeoutMs);
    // What a line of the helper's answers: "renderer NAME" or "none WHY"; empty when it gave
    // none (it could not be run, or ended without a word).
    static RendererChoice fromAnswer(const std::string& answer);
    // Whether GL_RENDERER names a rasteriser that draws on the processor.
    static bool isSoftwareRasteriser(const std::string& renderer);

    // A new driver of the chosen kind.
    std::unique_ptr<RenderDriver> makeDriver() const;
    // The driver to draw with should the chosen one's first window fail: the software driver
    // behind an OpenGL chosen by looking, none behind a setting or the software driver.
    std::unique_ptr<RenderDriver> makeFallbackDriver() const;
    // A word for the program trace: "gl" or "software".
    const char* name() const { return renderer == Renderer::GL ? "gl" : "software"; }
};
