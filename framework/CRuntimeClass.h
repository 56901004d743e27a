// Dynamic creation by class: the document template makes its document, frame
// and view from a record that names the class and knows how to build one.
#pragma once

class CCmdTarget;

struct CRuntimeClass {
    const char* m_lpszClassName;
    CCmdTarget* (*m_pfnCreateObject)();

    CCmdTarget* CreateObject() const { return m_pfnCreateObject(); }
};

// In the class body: the class's runtime record and its factory.
#define DECLARE_DYNCREATE(class_name)                                                              \
public:                                                                                            \
    static const CRuntimeClass class##class_name;                                                  \
    static CCmdTarget* CreateObject();                                                             \
    const CRuntimeClass* GetRuntimeClass() const {                                                 \
        return &class##class_name;                                                                 \
    }

// In the class's .cpp file. (A class name cannot be parenthesised after new.)
// NOLINTBEGIN(bugprone-macro-parentheses)
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CCmdTarget* class_name::CreateObject() {                                                       \
        return new class_name;                                                                     \
    }                                                                                              \
    const CRuntimeClass class_name::class##class_name { #class_name, &class_name::CreateObject };

// NOLINTEND(bugprone-macro-parentheses)

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)
