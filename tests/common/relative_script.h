// Pads from input scripts that start when the test plays them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/input.h"

class RelativeScript : public InputBackend {
public:
    void poll(int port, u32 read_no, KxPadInput* in) override {
        if (port == 0) reads = read_no + 1;
        input_script_state(script, port, read_no, in);
    }
    // Adds the script's lines, shifted to start at the next read.
    void play(const std::string& text) {
        InputScript s;
        std::string err;
        ASSERT_TRUE(input_script_parse(text, "test", &s, &err)) << err;
        for (InputScriptLine l : s.lines) {
            l.first += reads;
            l.last += reads;
            script.lines.push_back(l);
        }
    }
    InputScript script;
    u32 reads = 0;
};
