# An open quote on line 2 with 70,000 bytes of lines after it.
printf '5,100,20,120\n5,100,20,"120\n'
awk 'BEGIN { for (i = 0; i < 10000; i++) print "5,100,20,120" }'
