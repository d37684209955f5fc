# The stray quote on line 2 of 50,002 rows: every row after it comes out.
printf '%s\n' 5,100,20,120 '5,100,20,"120"x'
awk 'BEGIN { for (i = 0; i < 50000; i++) print (1 + i % 20) ",100," (21 + i % 20) ",120" }'
