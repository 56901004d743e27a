// A session manager that allows interaction or refuses it, and writes each
// call the frame makes into a log.
#pragma once

#include "framework/CFrameWnd.h"

#include <string>
#include <vector>

class FakeSessionManager : public CSessionManager {
public:
    FakeSessionManager(bool bAllow, std::vector<std::string>& log) : m_bAllow(bAllow), m_log(log) {}
    bool AllowsInteraction() override {
        m_log.emplace_back(m_bAllow ? "session allows" : "session refuses");
        return m_bAllow;
    }
    void Release() override { m_log.emplace_back("session released"); }
    void Cancel() override { m_log.emplace_back("session cancelled"); }

private:
    bool m_bAllow;
    std::vector<std::string>& m_log;
};
