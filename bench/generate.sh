#!/bin/sh
# Prints ROWS realistic datasheet rows after a header "t1,C1,t2,C2": t1 in
# {1,2,3,5,8,10,20} h, C1 from 20 to 500 Ah with one decimal, t2 in
# {10,20,100} h, C2 from 1.05 to 1.40 times C1. The same bytes on every
# machine and awk: a Park-Miller generator, exact in a double.
# Usage: bench/generate.sh [ROWS]     (default 1000000)
rows=${1:-1000000}
awk -v n="$rows" 'BEGIN {
    split("1 2 3 5 8 10 20", T1, " "); split("10 20 100", T2, " ")
    x = 20241216
    print "t1,C1,t2,C2"
    for (i = 0; i < n; i++) {
        x = (x * 16807) % 2147483647; t1 = T1[1 + x % 7]
        x = (x * 16807) % 2147483647; c1 = 200 + x % 4801
        x = (x * 16807) % 2147483647; t2 = T2[1 + x % 3]
        x = (x * 16807) % 2147483647; c2 = int(c1 * (105 + x % 36) / 100)
        printf "%d,%d.%d,%d,%d.%d\n", t1, c1 / 10, c1 % 10, t2, c2 / 10, c2 % 10
    }
}'
