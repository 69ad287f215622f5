// Accounting of a finished period and of a closed day: sums, maxima, minima and buckets.
#include "stats/stats.h"

void AccumulateStat(int kind, SecondStamp date, int32_t value) {
    (void)kind;
    (void)date;
    (void)value;
}

char* StatKeyName(int kind, int variant, char* buffer) {
    (void)kind;
    (void)variant;
    buffer[0] = '\0';
    return buffer;
}

void RecordPeriodLength(SecondStamp stt, SecondStamp end) {
    (void)stt;
    (void)end;
}
void RecordDayFrequency(SecondStamp stt) { (void)stt; }
void RecordDayUse(SecondStamp end) { (void)end; }
void RecordLastEnd(SecondStamp end) { (void)end; }
void RecordFirstStart(const SYSTEMTIME& now) { (void)now; }
void RecordGap(const SYSTEMTIME& now, SecondStamp end) {
    (void)now;
    (void)end;
}
void AddCalendarBuckets(SecondStamp stt, SecondStamp end) {
    (void)stt;
    (void)end;
}
void AddHourBuckets(SecondStamp stt, SecondStamp end) {
    (void)stt;
    (void)end;
}
