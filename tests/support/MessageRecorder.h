// Answers every message box with OK and keeps its text, for as long as it lives.
#pragma once

#include "framework/AfxMessageBox.h"

#include <string>
#include <vector>

class MessageRecorder {
public:
    MessageRecorder() {
        AfxSetMessageBoxHandler([this](const char* pszText, UINT) {
            m_messages.emplace_back(pszText);
            return IDOK;
        });
    }
    ~MessageRecorder() { AfxSetMessageBoxHandler(nullptr); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<std::string> m_messages;
};
