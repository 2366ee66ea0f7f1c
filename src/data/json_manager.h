/*
 * Gives callers typed access to one JSON storage. The IJsonV templates convert between T and JSON,
 * so T needs nlohmann conversions and, for reads, a default constructor.
 */
#pragma once

#include <memory>
#include <string>

#include "src/core/singleton.h"
#include "src/data/i_json_v.h"

namespace VellFramework {

// Front of the JSON storage: every call goes to `jsonV` unchanged.
class JsonManager : public Singleton<JsonManager> {
public:
    template <class T>
    T ReaderConfig(const std::string& jsonPath) {
        return jsonV->ReaderConfig<T>(jsonPath);
    }
    template <class T>
    T ReaderData(const std::string& jsonPath) {
        return jsonV->ReaderData<T>(jsonPath);
    }
    template <class T>
    bool WriterJson(const T& list, const std::string& jsonPath) {
        return jsonV->WriterJson<T>(list, jsonPath);
    }

    // Const, so the storage chosen at construction stays for the manager's lifetime.
    const std::unique_ptr<IJsonV> jsonV;

private:
    friend class SingletonCreator;
    JsonManager();
};

}  // namespace VellFramework
