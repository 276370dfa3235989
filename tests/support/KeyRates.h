#pragma once

class TestDb;

// The refinancing (from 2016 the key) rate as the Bank of Russia set it, 14.09.2012-22.12.2025, in "refin".
void AddKeyRates(TestDb& t);
