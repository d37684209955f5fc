# Line 2's open quote costs line 2 alone; the 10,000 rows after it come out.
printf '%s\n' 5,100,20,120,20,6,1.15 '5,100,20,,,,Quoted field 4 runs past 65535 characters: is its quote left open? (line 2)'
awk 'BEGIN { for (i = 0; i < 10000; i++) print "5,100,20,120,20,6,1.15" }'
