/*
 * Keeps a log of render calls in m_calls and, beside it, a small model of the video state, the
 * context and the textures. A started video followed by a successful set-mode brings the context
 * up, and quitVideo takes it down together with the textures. Calls that stand for GL are counted
 * when no context exists, but they are still logged and carried out. Uploads and reads work on
 * whichever texture m_bound names, so create, bind and upload have to come in that order for
 * pixels to be kept.
 */
#include "tests/support/RecordingRenderDriver.h"

#include <cstring>
#include <utility>

void RecordingRenderDriver::record(const char* name, std::vector<float> args) {
    m_calls.push_back(Call{name, std::move(args)});
}

// A call without a context raises the counter and then goes on as usual, so the breach shows up in
// glCallsWithoutContext and the log stays complete.
void RecordingRenderDriver::recordGL(const char* name, std::vector<float> args) {
    if (!m_contextUp) {
        ++m_glWithoutContext;
    }
    record(name, std::move(args));
}

bool RecordingRenderDriver::initVideo() {
    record("initVideo", {});
    // The attempt is already logged here, so failed starts count too. After failNextVideoStarts(2)
    // two calls return false and the third sets m_videoUp.
    if (m_initFailures > 0) {
        --m_initFailures;
        return false;
    }
    m_videoUp = true;
    return true;
}

void RecordingRenderDriver::quitVideo() {
    record("quitVideo", {});
    m_videoUp = false;
    m_contextUp = false;
    // The context takes its textures with it.
    m_textures.clear();
    // m_nextTexture is not reset, so textures made after a restart get fresh names and a late
    // delete of an old one counts as stray.
    m_bound = 0;
}

void RecordingRenderDriver::enableUnicode(bool enable) {
    record("enableUnicode", {enable ? 1.0f : 0.0f});
}

void RecordingRenderDriver::setAttribute(Attribute attribute, int value) {
    record("setAttribute", {static_cast<float>(attribute), static_cast<float>(value)});
}

void RecordingRenderDriver::setWindowIcon(int width, int height, const uint32_t* pixels) {
    // pixels must point to at least one pixel. A float holds 24 significant bits, so 0xFFFFFFFF is
    // recorded as 4294967296; compare against a value cast the same way.
    record("setWindowIcon",
           {static_cast<float>(width), static_cast<float>(height), static_cast<float>(pixels[0])});
}

bool RecordingRenderDriver::setVideoMode(int width, int height, int bitsPerPixel, bool fullScreen) {
    record("setVideoMode", {static_cast<float>(width), static_cast<float>(height),
                            static_cast<float>(bitsPerPixel), fullScreen ? 1.0f : 0.0f});
    // A forced failure returns before m_contextUp is touched, so a context from an earlier mode
    // stays up.
    if (m_setModeFailures > 0) {
        --m_setModeFailures;
        return false;
    }
    // Without a started video the mode fails and no context appears. Kept textures survive a
    // second set-mode; only quitVideo drops them all at once.
    m_contextUp = m_videoUp;
    return m_videoUp;
}

bool RecordingRenderDriver::getDesktopSize(int& width, int& height) {
    record("getDesktopSize", {});
    // When the size is unknown, width and height keep what the caller put in them.
    if (!m_desktopKnown) {
        return false;
    }
    width = m_desktopWidth;
    height = m_desktopHeight;
    return true;
}

// The text is fixed whatever failed, and asking for it leaves no entry in the log.
const char* RecordingRenderDriver::getError() {
    return "no such mode in the recording driver";
}

void RecordingRenderDriver::swapBuffers() {
    recordGL("swapBuffers", {});
}

void RecordingRenderDriver::copySubBuffer(int x, int y, int width, int height) {
    recordGL("copySubBuffer", {static_cast<float>(x), static_cast<float>(y),
                               static_cast<float>(width), static_cast<float>(height)});
}

void RecordingRenderDriver::setViewport(int x, int y, int width, int height) {
    recordGL("setViewport", {static_cast<float>(x), static_cast<float>(y),
                             static_cast<float>(width), static_cast<float>(height)});
}

void RecordingRenderDriver::setProjection(int logicalWidth, int logicalHeight) {
    recordGL("setProjection",
             {static_cast<float>(logicalWidth), static_cast<float>(logicalHeight)});
}

void RecordingRenderDriver::loadModelview(const float* matrix) {
    // Reads 16 floats and copies them, so the caller may change its matrix afterwards without
    // altering the log.
    recordGL("loadModelview", std::vector<float>(matrix, matrix + 16));
}

void RecordingRenderDriver::setEnabled(Capability capability, bool enabled) {
    // The capability's number is the index into this table, so the names must stand in the order
    // of the enum's values.
    static const char* const kNames[] = {"texture2D", "blend", "depthTest", "scissor"};
    const std::string name =
        std::string(enabled ? "enable " : "disable ") + kNames[static_cast<int>(capability)];
    // The name is put together at run time, so the context check of recordGL is repeated here.
    // Turning blending off is logged as "disable blend" with no arguments.
    if (!m_contextUp) {
        ++m_glWithoutContext;
    }
    m_calls.push_back(Call{name, {}});
}

void RecordingRenderDriver::setDefaultBlendAndDepth() {
    recordGL("setDefaultBlendAndDepth", {});
}

void RecordingRenderDriver::setClearColour(float r, float g, float b, float a) {
    recordGL("setClearColour", {r, g, b, a});
}

void RecordingRenderDriver::setClearDepth(float depth) {
    recordGL("setClearDepth", {depth});
}

void RecordingRenderDriver::clearBuffers() {
    recordGL("clearBuffers", {});
}

void RecordingRenderDriver::setScissor(int x, int y, int width, int height) {
    recordGL("setScissor", {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                            static_cast<float>(height)});
}

void RecordingRenderDriver::beginQuads() {
    recordGL("beginQuads", {});
}

void RecordingRenderDriver::quad(const float colour[4], const float texture[4],
                                 const float corners[4]) {
    // One quad becomes twelve floats: colour at 0 to 3, texture at 4 to 7 and corners at 8 to 11.
    std::vector<float> args(colour, colour + 4);
    args.insert(args.end(), texture, texture + 4);
    args.insert(args.end(), corners, corners + 4);
    recordGL("quad", std::move(args));
}

void RecordingRenderDriver::endQuads() {
    recordGL("endQuads", {});
}

uint32_t RecordingRenderDriver::createTexture() {
    // Names count up from 1, because 0 means that no texture is bound. Creating a texture does not
    // bind it.
    const uint32_t name = m_nextTexture++;
    recordGL("createTexture", {static_cast<float>(name)});
    m_textures[name] = Texture();
    return name;
}

void RecordingRenderDriver::bindTexture(uint32_t texture) {
    recordGL("bindTexture", {static_cast<float>(texture)});
    // Binding 0 unbinds and is not stray. A stray name still becomes m_bound, so an upload after
    // it finds no texture and keeps nothing.
    if (texture != 0 && m_textures.count(texture) == 0) {
        ++m_strayBinds;
    }
    m_bound = texture;
}

void RecordingRenderDriver::deleteTexture(uint32_t texture) {
    recordGL("deleteTexture", {static_cast<float>(texture)});
    // erase returns how many entries it removed. Name 0 is not in the map, so deleting it counts
    // as stray as well.
    if (m_textures.erase(texture) == 0) {
        ++m_strayDeletions;
    }
    // As in GL, deleting the bound texture falls back to binding 0.
    if (m_bound == texture) {
        m_bound = 0;
    }
}

void RecordingRenderDriver::uploadTexture(int width, int height, PixelFormat format,
                                          const void* pixels, Filter filter, bool repeat) {
    recordGL("uploadTexture",
             {static_cast<float>(width), static_cast<float>(height), static_cast<float>(format),
              static_cast<float>(filter), repeat ? 1.0f : 0.0f});
    auto found = m_textures.find(m_bound);
    // With no live texture bound, the upload stays in the log but nothing is stored.
    if (found == m_textures.end()) {
        return;
    }
    Texture& texture = found->second;
    texture.width = width;
    texture.height = height;
    texture.format = format;
    texture.filter = filter;
    texture.repeat = repeat;
    const uint8_t* bytes = static_cast<const uint8_t*>(pixels);
    // Four bytes are copied per pixel whatever the format, so a 64 by 32 texture reads 8192 bytes
    // from pixels. The cast comes first so that the product is worked out as size_t, not int.
    texture.pixels.assign(bytes, bytes + static_cast<size_t>(width) * height * 4);
}

void RecordingRenderDriver::defineCopyTexture(int width, int height) {
    recordGL("defineCopyTexture", {static_cast<float>(width), static_cast<float>(height)});
    auto found = m_textures.find(m_bound);
    if (found == m_textures.end()) {
        return;
    }
    found->second.width = width;
    found->second.height = height;
    found->second.filter = Filter::Nearest;
    found->second.repeat = false;
    // The texture starts as zero bytes, and they stay zero after copyToTexture, which only logs
    // its arguments. The format is left as it was.
    found->second.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
}

void RecordingRenderDriver::copyToTexture(int textureX, int textureY, int x, int y, int width,
                                          int height) {
    recordGL("copyToTexture",
             {static_cast<float>(textureX), static_cast<float>(textureY), static_cast<float>(x),
              static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)});
}

void RecordingRenderDriver::readTexture(uint8_t* bgra) {
    recordGL("readTexture", {static_cast<float>(m_bound)});
    const auto found = m_textures.find(m_bound);
    if (found != m_textures.end()) {
        // Bytes come back in the order they were uploaded, without conversion. The buffer must
        // hold the whole bound texture; with none bound it is left untouched.
        std::memcpy(bgra, found->second.pixels.data(), found->second.pixels.size());
    }
}

void RecordingRenderDriver::readPixels(int x, int y, int width, int height, uint8_t* rgba) {
    recordGL("readPixels", {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                            static_cast<float>(height)});
    // Row r (bottom-up) is filled with the value r, so a reader can tell the order.
    for (int row = 0; row < height; ++row) {
        // The mask keeps the value within a byte, so row 255 is filled with 255 and row 256 starts
        // again at 0.
        std::memset(rgba + static_cast<size_t>(row) * width * 4, row & 0xFF,
                    static_cast<size_t>(width) * 4);
    }
}

int RecordingRenderDriver::count(const std::string& name) const {
    int n = 0;
    for (const Call& call : m_calls) {
        n += call.name == name ? 1 : 0;
    }
    return n;
}

std::vector<RecordingRenderDriver::Call>
RecordingRenderDriver::callsNamed(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& call : m_calls) {
        if (call.name == name) {
            out.push_back(call);
        }
    }
    return out;
}

int RecordingRenderDriver::indexOf(const std::string& name, int from) const {
    // A negative start means the beginning. The -1 of a failed search, passed on as from,
    // therefore searches the whole log again, so check the first result before chaining.
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(m_calls.size()); ++i) {
        if (m_calls[i].name == name) {
            return i;
        }
    }
    return -1;
}

std::vector<std::string> RecordingRenderDriver::namesSince(int from) const {
    std::vector<std::string> names;
    // Passing the size of calls() noted before a step yields just the names that step added; a
    // start past the end yields an empty list.
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(m_calls.size()); ++i) {
        names.push_back(m_calls[i].name);
    }
    return names;
}

const RecordingRenderDriver::Texture* RecordingRenderDriver::texture(uint32_t name) const {
    const auto found = m_textures.find(name);
    // The pointer leads into the map: it survives the creation of other textures but not the
    // deletion of this one or quitVideo.
    return found == m_textures.end() ? nullptr : &found->second;
}

void RecordingRenderDriver::setDesktopSize(int width, int height, bool known) {
    m_desktopWidth = width;
    m_desktopHeight = height;
    m_desktopKnown = known;
}
