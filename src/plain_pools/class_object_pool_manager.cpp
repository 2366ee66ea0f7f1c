/*
 * Stores and finds the pools by class, without knowing their element types; the header's templates
 * cast them back.
 */
#include "src/plain_pools/class_object_pool_manager.h"

ClassObjectPoolBase* ClassObjectPoolManager::FindPool(std::type_index type) const {
    const auto found = m_ClassPoolDic.find(type);
    return found == m_ClassPoolDic.end() ? nullptr : found->second.get();
}

ClassObjectPoolBase& ClassObjectPoolManager::AddPool(std::type_index type,
                                                     std::unique_ptr<ClassObjectPoolBase> pool) {
    // If the class already had a pool, emplace would keep that one and return it.
    return *m_ClassPoolDic.emplace(type, std::move(pool)).first->second;
}
