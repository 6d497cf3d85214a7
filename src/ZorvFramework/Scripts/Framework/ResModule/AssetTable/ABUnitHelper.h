#pragma once
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataTable.h"
