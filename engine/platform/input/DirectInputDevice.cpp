#include "engine/platform/input/DirectInputDevice.h"

#include <algorithm>

#include "sys/input/BufferedDevice.h"
#include "sys/input/Joystick.h"

using namespace sys::input;

Joystick* g_joystick = nullptr;

DirectInputDevice::DirectInputDevice(int32_t screenWidth, int32_t screenHeight)
    : m_screenWidth(screenWidth), m_screenHeight(screenHeight) {
    g_joystick = nullptr;
}

DirectInputDevice::~DirectInputDevice() {
    m_mouse.reset();
    m_keyboard.reset();
    delete g_joystick;
    g_joystick = nullptr;
}

bool DirectInputDevice::init(sys::Window& window) {
    m_mouse = BufferedDevice::create(BufferedDevice::MOUSE, window);
    m_keyboard = BufferedDevice::create(BufferedDevice::KEYBOARD, window);
    g_joystick = Joystick::openFirst().release();
    if (g_joystick) g_joystick->acquire();
    m_mouse->acquire();
    m_keyboard->acquire();
    return true;
}

void DirectInputDevice::reset() {
    if (m_mouse) m_mouse->acquire();
    if (m_keyboard) m_keyboard->acquire();
    if (g_joystick) g_joystick->acquire();
    // What waited came before the window was left.
    m_mouseWaiting.clear();
    m_keyboardWaiting.clear();
    InputDevice::reset();
}

void DirectInputDevice::setScreenSize(int32_t width, int32_t height) {
    m_screenWidth = width;
    m_screenHeight = height;
}

template <typename Device>
void DirectInputDevice::reacquire(Device& device) {
    for (int i = 0; i < MAX_ACQUIRE_ATTEMPTS && device.acquire() == INPUTERR_OTHERAPPHASPRIO; ++i) {
    }
}

bool DirectInputDevice::read(BufferedDevice& device, Records& waiting) {
    DeviceRecord records[BUFFER_SIZE];
    // What waits already leaves the rest in the device's own buffer.
    uint32_t count = BUFFER_SIZE - uint32_t(std::min<size_t>(waiting.size(), BUFFER_SIZE));
    if (device.getDeviceData(records, count) != INPUT_OK) {
        reacquire(device);
        return false;
    }
    waiting.insert(waiting.end(), records, records + count);
    return true;
}

bool DirectInputDevice::readBoth() {
    return (!m_mouse || read(*m_mouse, m_mouseWaiting)) && (!m_keyboard || read(*m_keyboard, m_keyboardWaiting));
}

void DirectInputDevice::applyMouse() {
    for (m_mouseGate.open(); m_mouseGate.isOpen() && !m_mouseWaiting.empty(); m_mouseWaiting.pop_front())
        if (applyMouse(m_mouseWaiting.front())) m_mouseGate.closeBehindButton();
}

bool DirectInputDevice::applyMouse(const DeviceRecord& r) {
    const int32_t delta = int32_t(r.data);
    switch (r.offset) {
    // Held inside the screen step by step, as the system's pointer is.
    case MOUSE_X:
        m_mouseDX += delta;
        m_mouseX = std::min(std::max(m_mouseX + delta, 0), m_screenWidth);
        return false;
    case MOUSE_Y:
        m_mouseDY += delta;
        m_mouseY = std::min(std::max(m_mouseY + delta, 0), m_screenHeight);
        return false;
    case MOUSE_Z: m_mouseDZ += delta; return false;
    case MOUSE_BUTTON0: case MOUSE_BUTTON1: case MOUSE_BUTTON2: {
        uint8_t& button = m_buttons[r.offset - MOUSE_BUTTON0];
        const uint8_t down = (r.data & 0x80) ? 1 : 0;
        if (button == down) return false;
        button = down;
        return true;
    }
    default: return false;
    }
}

void DirectInputDevice::applyKeyboard() {
    for (m_keyboardGate.open(); !m_keyboardWaiting.empty(); m_keyboardWaiting.pop_front()) {
        const DeviceRecord& r = m_keyboardWaiting.front();
        const bool down = (r.data & 0x80) != 0;
        if (!m_keyboardGate.passKey(r.offset, down)) return;
        m_keys[r.offset & 0xFF] = down ? 1 : 0;
        m_lastKey = r.offset;
    }
}

void DirectInputDevice::letGoOfAll() {
    // What waited came before the focus went.
    m_mouseWaiting.clear();
    m_keyboardWaiting.clear();
    std::fill(std::begin(m_keys), std::end(m_keys), uint8_t(0));
    std::fill(std::begin(m_buttons), std::end(m_buttons), uint8_t(0));
    letGoOfJoystick();
}

void DirectInputDevice::letGoOfJoystick() {
    std::fill(std::begin(m_joyAxes), std::end(m_joyAxes), 0);
    std::fill(std::begin(m_joyAxesNow), std::end(m_joyAxesNow), 0);
    std::fill(std::begin(m_joyButtons), std::end(m_joyButtons), uint8_t(0));
}

void DirectInputDevice::dropBuffered() {
    for (int i = 0; i < MAX_DROP_READS; ++i) {
        readBoth();
        if (m_mouseWaiting.empty() && m_keyboardWaiting.empty()) break;
        for (const DeviceRecord& r : m_mouseWaiting) applyMouse(r);
        for (const DeviceRecord& r : m_keyboardWaiting) m_keys[r.offset & 0xFF] = (r.data & 0x80) ? 1 : 0;
        m_mouseWaiting.clear();
        m_keyboardWaiting.clear();
    }
    m_mouseDX = m_mouseDY = m_mouseDZ = 0;
}

bool DirectInputDevice::update() {
    m_mouseDX = m_mouseDY = m_mouseDZ = 0;
    if (!readBoth()) {
        letGoOfAll();
        return true;
    }
    applyMouse();
    applyKeyboard();
    if (g_joystick) {
        std::fill(std::begin(m_joyAxesNow), std::end(m_joyAxesNow), 0);
        if (g_joystick->poll() != INPUT_OK) {
            letGoOfJoystick();
            reacquire(*g_joystick);
            return true;
        }
        JoystickState state;
        if (g_joystick->getState(state) != INPUT_OK) return false;
        for (int i = 0; i < 6; ++i) {
            m_joyAxes[i] = state.axes[i];
            m_joyAxesNow[i] += state.axes[i];
        }
        for (int i = 0; i < 20; ++i) m_joyButtons[i] = state.buttons[i] != 0;
    }
    return true;
}
